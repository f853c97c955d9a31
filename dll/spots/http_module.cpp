/*
 * Ties the network worker, the spot refresher and the time-sliced steps of one window together.
 * StartRefresh gives the worker a page request. The worker posts downloadMessage, and
 * HandleDownload takes that download, begins the refresher on its body and runs its steps in
 * slices. running_ keeps the download alive until the slices end, since the worker sends no other
 * download meanwhile. Release stops both sides and discards downloads already posted to the
 * window.
 */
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
// Read at each refresh, so a changed RecordCount applies from the next request on.
int RequestedSpotCount() {
  if (const TConfig* config = PluginConfig()) return config->RecordCount;
  return kDefaultSpotCount;
}

// newSpot is called without the spot data it is handed. The failure text is loaded here, so a
// missing resource text throws from the constructor.
RefreshHooks MakeRefreshHooks(THTTPModule::Hooks hooks) {
  RefreshHooks r;
  r.newIdentifier = [](std::string& id) { CreateGUIDString(id); };
  if (hooks.newSpot) r.handOverSpot = [newSpot = std::move(hooks.newSpot)](const SpotData&) { newSpot(); };
  r.updateGridRowCount = std::move(hooks.updateGridRowCount);
  r.beforeNewRows = std::move(hooks.beforeNewRows);
  r.afterRefresh = std::move(hooks.afterRefresh);
  r.failureText = LoadResourceText(ZV_RES_NOT_CONNECTED);
  return r;
}

}  // namespace

THTTPModule::THTTPModule(HWND window, UINT downloadMessage, UINT sliceMessage, UINT_PTR sliceTimer, Hooks hooks)
    : window_(window),
      downloadMessage_(downloadMessage),
      table_(UserLocaleSeparators()),
      refresher_(table_, host_, MakeRefreshHooks(std::move(hooks))),
      slices_(window, sliceMessage, sliceTimer),
      worker_(window, downloadMessage) {}

THTTPModule::~THTTPModule() { Release(); }

void THTTPModule::StartRefresh() { worker_.RequestRefresh(SpotsPageRequest(RequestedSpotCount())); }

void THTTPModule::HandleDownload(LPARAM lParam) noexcept {
  // Held until the refresh is over: the worker starts no other download meanwhile.
  std::unique_ptr<SpotDownload> download = TakeSpotDownload(lParam);
  if (!download) return;
  EndRefresh();  // none runs: the worker sends the next download only after the last slice
  // The failed download is freed on return, leaving the worker free for its next one.
  if (!download->ok) {
    Trace("refresh: download", download->error);
    refresher_.RequestFailed();
    return;
  }
  // When Begin refuses the body, the download is freed here and no slices start.
  if (!refresher_.Begin(download->body)) return;
  running_ = std::move(download);
  try {
    slices_.Start([this](const std::function<bool()>& timeUp) { return refresher_.Step(timeUp); },
                  [this] { running_.reset(); });
  } catch (...) {
    // If slicing cannot start, EndRefresh cuts the refresher and frees the download, so the worker
    // is not held up.
    TraceCurrentError("refresh: slices");
    EndRefresh();
  }
}

bool THTTPModule::HandleSlice(UINT message, WPARAM wParam) {
  const bool handled = slices_.HandleMessage(message, wParam);
  // A refresh ended otherwise (an error in its slice) still gives the worker its turn.
  if (handled && !refresher_.Running()) {
    slices_.Stop();
    running_.reset();
  }
  return handled;
}

// Slices stop first so no further Step runs, then the refresher is cut, then the download is let
// go.
void THTTPModule::EndRefresh() noexcept {
  slices_.Stop();
  refresher_.Cut();
  running_.reset();
}

void THTTPModule::ApplyHostProxy(IHostApplication& application) {
  ProxySettings proxy;
  // Descrambled into these, which the worker's one copy takes over (wiping them); wiped here too
  // however this ends.
  std::string login, password;
  WipeOnExit<std::string> wipeLogin(login), wipePassword(password);
  // With the proxy disabled, the host, login and password stay empty, which means no proxy.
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
  // Makes Release idempotent: the destructor calls it again after an explicit Release.
  if (released_) return;
  released_ = true;
  EndRefresh();
  worker_.Release();
  // Runs after the worker is released, so downloads it already posted to the window are freed
  // here.
  DiscardSpotDownloads(window_, downloadMessage_);
}

}  // namespace zv
