#include "msxml_document.h"

#include <windows.h>
#include <msxml2.h>
#include <oleauto.h>

#include "dll/base/win_text.h"

namespace zv {

namespace {

// Defined here: the MinGW import libraries lack some of these.
const CLSID kDomDocument60 = {0x88d96a05, 0xf192, 0x11d4, {0xa6, 0x5f, 0x00, 0x40, 0x96, 0x32, 0x51, 0xe5}};
const CLSID kDomDocument30 = {0xf5078f32, 0xc551, 0x11d3, {0x89, 0xb9, 0x00, 0x00, 0xf8, 0x1f, 0xe2, 0x21}};
const IID kIXMLDOMDocument2 = {0x2933bf95, 0x7b36, 0x11d2, {0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60}};

// A settings, placement or profile file is a few kilobytes; a larger one (planted, say) counts as
// unreadable, so that reading it never holds the user-interface thread for long.
constexpr ULONGLONG kMaxFileSize = 1u << 20;

template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  ~ComPtr() { Reset(); }
  void Reset() {
    if (p_) p_->Release();
    p_ = nullptr;
  }
  T** Out() {
    Reset();
    return &p_;
  }
  T* operator->() const { return p_; }
  T* get() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  T* p_ = nullptr;
};

class Bstr {
 public:
  explicit Bstr(const std::wstring& s) : b_(SysAllocStringLen(s.data(), static_cast<UINT>(s.size()))) {}
  Bstr() = default;
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  ~Bstr() { SysFreeString(b_); }
  BSTR* Out() {
    SysFreeString(b_);
    b_ = nullptr;
    return &b_;
  }
  operator BSTR() const { return b_; }
  std::string Narrowed() const { return b_ ? zv::WideToCp1251(std::wstring_view(b_, SysStringLen(b_))) : std::string(); }

 private:
  BSTR b_ = nullptr;
};

// COM for the calling thread, for the life of one document.
class ComScope {
 public:
  ComScope() {
    const HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    owned_ = SUCCEEDED(hr);
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;
  ~ComScope() {
    if (owned_) CoUninitialize();
  }

 private:
  bool owned_ = false;
};

bool IsBlankText(const std::wstring_view s) {
  for (wchar_t c : s)
    if (c != L' ' && c != L'\t' && c != L'\r' && c != L'\n') return false;
  return true;
}

std::string TextOf(IXMLDOMNode* node) {
  Bstr text;
  if (FAILED(node->get_text(text.Out()))) return std::string();
  return text.Narrowed();
}

void SetProperty(IXMLDOMDocument2* doc, const wchar_t* name, VARIANT value) {
  Bstr n{std::wstring(name)};
  doc->setProperty(n, value);  // an unknown property (older parser) is not an error here
  VariantClear(&value);
}

class MsxmlDocument : public SettingsDocument {
 public:
  bool Open(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA info;
    const std::wstring wide = zv::Cp1251ToWide(path);
    if (!GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &info)) return false;
    if ((ULONGLONG(info.nFileSizeHigh) << 32 | info.nFileSizeLow) > kMaxFileSize) return false;
    if (FAILED(CoCreateInstance(kDomDocument60, nullptr, CLSCTX_INPROC_SERVER, kIXMLDOMDocument2,
                                reinterpret_cast<void**>(doc_.Out()))) &&
        FAILED(CoCreateInstance(kDomDocument30, nullptr, CLSCTX_INPROC_SERVER, kIXMLDOMDocument2,
                                reinterpret_cast<void**>(doc_.Out()))))
      return false;
    doc_->put_async(VARIANT_FALSE);
    doc_->put_validateOnParse(VARIANT_FALSE);
    doc_->put_resolveExternals(VARIANT_FALSE);
    doc_->put_preserveWhiteSpace(VARIANT_TRUE);
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(L"XPath");
    SetProperty(doc_.get(), L"SelectionLanguage", v);
    VariantInit(&v);
    v.vt = VT_BOOL;
    v.boolVal = VARIANT_TRUE;
    SetProperty(doc_.get(), L"ProhibitDTD", v);

    VARIANT source;
    VariantInit(&source);
    source.vt = VT_BSTR;
    source.bstrVal = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    VARIANT_BOOL loaded = VARIANT_FALSE;
    const HRESULT hr = doc_->load(source, &loaded);
    VariantClear(&source);
    if (hr != S_OK || loaded != VARIANT_TRUE) return false;

    Bstr query{std::wstring(L"//Configuration")};
    ComPtr<IXMLDOMNode> settings;
    if (doc_->selectSingleNode(query, settings.Out()) != S_OK || !settings) return false;
    return ReadChildren(settings.get());
  }

  const std::vector<XmlChild>& Children() const override { return children_; }

  std::optional<std::string> FirstElementText(std::string_view name) const override {
    Bstr query{L"//" + zv::Cp1251ToWide(name)};
    ComPtr<IXMLDOMNode> node;
    if (doc_->selectSingleNode(query, node.Out()) != S_OK || !node) return std::nullopt;
    return TextOf(node.get());
  }

 private:
  // From each child to the next sibling: the parser's child list fetches its items by index
  // from the start of the list, so a walk by index takes time growing with the square of the
  // count of children.
  bool ReadChildren(IXMLDOMNode* settings) {
    ComPtr<IXMLDOMNode> node;
    if (FAILED(settings->get_firstChild(node.Out()))) return false;
    while (node) {
      AddChild(node.get());
      IXMLDOMNode* next = nullptr;
      if (FAILED(node->get_nextSibling(&next))) return false;
      *node.Out() = next;  // the current one released
    }
    return true;
  }

  void AddChild(IXMLDOMNode* node) {
    DOMNodeType type = NODE_INVALID;
    node->get_nodeType(&type);
    if (type == NODE_TEXT) {
      Bstr text;
      node->get_text(text.Out());
      if (IsBlankText(std::wstring_view(text, text ? SysStringLen(text) : 0))) return;
    }
    XmlChild child;
    Bstr name;
    node->get_nodeName(name.Out());
    child.name = name.Narrowed();
    if (type == NODE_ELEMENT) {
      ComPtr<IXMLDOMNamedNodeMap> attributes;
      ComPtr<IXMLDOMNode> typeAttribute;
      Bstr typeName{std::wstring(L"type")};
      if (SUCCEEDED(node->get_attributes(attributes.Out())) && attributes &&
          attributes->getNamedItem(typeName, typeAttribute.Out()) == S_OK && typeAttribute) {
        child.hasType = true;
        child.type = TextOf(typeAttribute.get());
      }
    }
    child.text = TextOf(node);
    children_.push_back(std::move(child));
  }

  ComScope com_;  // first in, last out: the COM objects below are released before it ends
  ComPtr<IXMLDOMDocument2> doc_;
  std::vector<XmlChild> children_;
};

}  // namespace

std::unique_ptr<SettingsDocument> OpenSettingsDocument(const std::string& path) {
  auto document = std::make_unique<MsxmlDocument>();
  if (!document->Open(path)) return nullptr;
  return document;
}

}  // namespace zv
