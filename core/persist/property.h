// Published properties: named, typed values of a settings object that the XML store lists at run
// time, reads and writes by name, without code per setting.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace zv {

// How a property is kept in a settings file.
enum class PropKind {
  Int8, UInt8, Int16, UInt16, Int32, UInt32,  // integers: type "Integer", decimal
  Char8, Char16,                               // characters: their code
  Enum, Bool,                                  // ordinals
  Set,                                         // bit mask, bit n for element n
  Float,                                       // Double: type "Float"
  String,                                      // type "String"
  Unsupported,                                 // object, event, 64-bit integer ...: not stored
};

bool IsOrdinalKind(PropKind kind);

// A property value in transit; the member matching the kind is the one used.
struct PropValue {
  int64_t ordinal = 0;
  double number = 0;
  std::string text;  // code page 1251
};

struct PropertyInfo {
  std::string name;
  PropKind kind = PropKind::Unsupported;
  std::function<PropValue()> read;
  std::function<void(const PropValue&)> write;
};

// The properties of one object: its class's ancestors' first, each class in declaration order.
class PropertyList {
 public:
  void Add(PropertyInfo info) { items_.push_back(std::move(info)); }
  // Lookup ignoring the case of ASCII letters; null when there is none.
  const PropertyInfo* Find(std::string_view name) const;
  size_t size() const { return items_.size(); }
  std::vector<PropertyInfo>::const_iterator begin() const { return items_.begin(); }
  std::vector<PropertyInfo>::const_iterator end() const { return items_.end(); }

 private:
  std::vector<PropertyInfo> items_;
};

bool SameNameIgnoringCase(std::string_view a, std::string_view b);

// An object with published properties. An override of ListProperties calls its base first.
class PublishedObject {
 public:
  virtual ~PublishedObject() = default;
  virtual void ListProperties(PropertyList& out) { (void)out; }
  PropertyList Properties() {
    PropertyList list;
    ListProperties(list);
    return list;
  }
};

// A property kept in an integer field. The value read back is stored in the field's width.
template <class T>
PropertyInfo OrdinalField(std::string name, PropKind kind, T& field) {
  static_assert(std::is_integral_v<T> || std::is_enum_v<T>, "ordinal field");
  PropertyInfo p;
  p.name = std::move(name);
  p.kind = kind;
  p.read = [&field] {
    PropValue v;
    if constexpr (std::is_enum_v<T>)
      v.ordinal = static_cast<int64_t>(static_cast<std::underlying_type_t<T>>(field));
    else if constexpr (std::is_same_v<T, char>)
      v.ordinal = static_cast<unsigned char>(field);  // a character's code is 0 to 255
    else
      v.ordinal = static_cast<int64_t>(field);
    return v;
  };
  p.write = [&field](const PropValue& v) {
    const uint64_t bits = static_cast<uint64_t>(v.ordinal);
    if constexpr (std::is_same_v<T, bool>)
      field = (bits & 0xFF) != 0;  // a Boolean is one byte wide
    else if constexpr (std::is_enum_v<T>)
      field = static_cast<T>(static_cast<std::underlying_type_t<T>>(bits));
    else
      field = static_cast<T>(bits);
  };
  return p;
}

// Kind deduced from the field's type for the common cases.
template <class T>
constexpr PropKind KindOf() {
  if constexpr (std::is_same_v<T, bool>) return PropKind::Bool;
  else if constexpr (std::is_same_v<T, char>) return PropKind::Char8;
  else if constexpr (std::is_same_v<T, char16_t>) return PropKind::Char16;
  else if constexpr (std::is_same_v<T, int8_t>) return PropKind::Int8;
  else if constexpr (std::is_same_v<T, uint8_t>) return PropKind::UInt8;
  else if constexpr (std::is_same_v<T, int16_t>) return PropKind::Int16;
  else if constexpr (std::is_same_v<T, uint16_t>) return PropKind::UInt16;
  else if constexpr (std::is_same_v<T, int32_t>) return PropKind::Int32;
  else if constexpr (std::is_same_v<T, uint32_t>) return PropKind::UInt32;
  else if constexpr (std::is_same_v<T, double>) return PropKind::Float;
  else if constexpr (std::is_same_v<T, std::string>) return PropKind::String;
  else return PropKind::Unsupported;
}

// A property kept in a field whose value travels in one member of PropValue.
template <class T>
PropertyInfo ValueField(std::string name, PropKind kind, T& field, T PropValue::*member) {
  PropertyInfo p;
  p.name = std::move(name);
  p.kind = kind;
  p.read = [&field, member] {
    PropValue v;
    v.*member = field;
    return v;
  };
  p.write = [&field, member](const PropValue& v) { field = v.*member; };
  return p;
}

inline PropertyInfo FloatField(std::string name, double& field) {
  return ValueField(std::move(name), PropKind::Float, field, &PropValue::number);
}
inline PropertyInfo StringField(std::string name, std::string& field) {
  return ValueField(std::move(name), PropKind::String, field, &PropValue::text);
}
// A property of a kind the store does not keep (listed, never written or read).
PropertyInfo UnsupportedProperty(std::string name);

template <class T>
PropertyInfo PropertyField(std::string name, T& field) {
  constexpr PropKind kind = KindOf<T>();
  if constexpr (kind == PropKind::Float) return FloatField(std::move(name), field);
  else if constexpr (kind == PropKind::String) return StringField(std::move(name), field);
  else {
    static_assert(kind != PropKind::Unsupported, "use OrdinalField or UnsupportedProperty");
    return OrdinalField(std::move(name), kind, field);
  }
}

}  // namespace zv
