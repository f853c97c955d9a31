#include "http_module.h"

#include <utility>

#include "dll/persist/persist_module.h"
#include "dll/base/resource_ids.h"
#include "dll/base/resource_text.h"
#include "dll/base/runtime_libs.h"
#include "dll/base/secret_text.h"
#include "core/spots/descramble.h"
#include "locale_separators.h"
#include "service_requests.h"
#include "core/trace/trace.h"

namespace zv {


namespace {

// TConfig.RecordCount; its default (50) while the settings object does not exist.
constexpr int kDefaultSpotCount = 50;
int RequestedSpotCount() {
  if (const TConfig* config = PluginConfig()) return config->RecordCount;
  return kDefaultSpotCount;
}

RefreshHooks MakeRefreshHooks(THTTPModule::Hooks hooks) {
  RefreshHooks r;
  r.newIdentifier = [](std::string& id) { CreateGUIDString(id); };
  if (hooks.newSpot) r.handOverSpot = [newSpot = std::move(hooks.newSpot)](const SpotData&) { newSpot(); };
  r.updateGridRowCount = std::move(hooks.updateGridRowCount);
  r.failureText = LoadResourceText(ZV_RES_NOT_CONNECTED);
  return r;
}

}  // namespace

THTTPModule::THTTPModule(HWND window, UINT downloadMessage, Hooks hooks)
    : window_(window),
      downloadMessage_(downloadMessage),
      table_(UserLocaleSeparators()),
      refresher_(table_, host_, MakeRefreshHooks(std::move(hooks))),
      worker_(window, downloadMessage) {}

THTTPModule::~THTTPModule() { Release(); }

void THTTPModule::StartRefresh() { worker_.RequestRefresh(SpotsPageRequest(RequestedSpotCount())); }

void THTTPModule::HandleDownload(LPARAM lParam) noexcept {
  // Held until the refresh is over: the worker starts no other download meanwhile.
  std::unique_ptr<SpotDownload> download = TakeSpotDownload(lParam);
  if (!download) return;
  if (download->ok)
    refresher_.Refresh(download->body);
  else {
    Trace("refresh: download", download->error);
    refresher_.RequestFailed();
  }
}

void THTTPModule::ApplyHostProxy(IHostApplication& application) {
  ProxySettings proxy;
  // Descrambled into these, which the worker's one copy takes over (wiping them); wiped here too
  // however this ends.
  std::string login, password;
  WipeOnExit<std::string> wipeLogin(login), wipePassword(password);
  if (application.GetProxyEnabled()) {
    proxy.port = application.GetProxyPort();
    HostString host, scrambledLogin, scrambledPassword;
    application.GetProxyHost(host);
    proxy.host = host.str();
    application.GetProxyLogin(scrambledLogin);
    Descramble(scrambledLogin.view(), login);
    application.GetProxyPassword(scrambledPassword);
    Descramble(scrambledPassword.view(), password);
    proxy.basic_auth = application.GetProxyBasicAuthentication();
  }
  worker_.SetProxy(proxy, login, password);
}

void THTTPModule::PostSpot(std::string_view operatorCallsign, std::string_view dxCallsign,
                           std::string_view frequency, std::string_view info) {
  worker_.PostSpot(PostSpotRequest(operatorCallsign, dxCallsign, frequency, info));
}

void THTTPModule::Release() noexcept {
  if (released_) return;
  released_ = true;
  worker_.Release();
  DiscardSpotDownloads(window_, downloadMessage_);
}

}  // namespace zv
