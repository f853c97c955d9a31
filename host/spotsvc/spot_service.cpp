#include "spot_service.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include "http_text.h"
#include "spot_feed.h"

namespace spotsvc {

namespace {

// Every wait loop checks stopping at this step, so Stop is seen within about this many
// milliseconds.
const int kPollMs = 100;
const int kStallLimitMs = 30000;   // a stall ends by itself after this
const int kIdleLimitMs = 60000;    // an idle kept-alive connection is closed after this
// ReadHead gives up once this many bytes are buffered without a blank line.
const size_t kHeadLimit = 64 * 1024;
// HugePage keeps adding spots until its estimated size reaches 8 MiB plus 64 KiB.
const size_t kHugePageBytes = 8 * 1024 * 1024 + 64 * 1024;

// Any status not listed gets the generic phrase "Status".
const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 407: return "Proxy Authentication Required";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

// Trims only spaces and tabs; an all-blank value becomes empty.
std::string Trim(const std::string& text) {
  size_t b = text.find_first_not_of(" \t");
  if (b == std::string::npos) return std::string();
  size_t e = text.find_last_not_of(" \t");
  return text.substr(b, e - b + 1);
}

// Request line and headers of a head that ends with an empty line.
Request ParseHead(const std::string& head) {
  // The method is the text up to the first space, and the target lies between the first and the
  // last space. A request line with a single space leaves the target empty. A header line without
  // a colon is kept whole as the name with an empty value, and empty lines are skipped.
  Request r;
  size_t pos = 0;
  bool first = true;
  while (pos < head.size()) {
    size_t end = head.find("\r\n", pos);
    if (end == std::string::npos) end = head.size();
    std::string line = head.substr(pos, end - pos);
    pos = end + 2;
    if (first) {
      r.request_line = line;
      size_t s1 = line.find(' ');
      size_t s2 = line.rfind(' ');
      r.method = line.substr(0, s1);
      if (s1 != std::string::npos && s2 > s1) r.target = line.substr(s1 + 1, s2 - s1 - 1);
      first = false;
    } else if (!line.empty()) {
      size_t colon = line.find(':');
      r.headers.emplace_back(line.substr(0, colon),
                             colon == std::string::npos ? std::string() : Trim(line.substr(colon + 1)));
    }
  }
  return r;
}

}  // namespace

int64_t NowMs() {
  using namespace std::chrono;
  // A steady clock, so only differences between values are meaningful.
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string Request::Header(const std::string& name) const {
  // Returns the first match, compared without case. An absent header and an empty one both give an
  // empty string; Has tells them apart.
  for (const auto& h : headers)
    if (EqualsNoCase(h.first, name)) return h.second;
  return std::string();
}

bool Request::Has(const std::string& name) const {
  for (const auto& h : headers)
    if (EqualsNoCase(h.first, name)) return true;
  return false;
}

// State shared by the accept thread, every connection thread and the public setters; all of it
// except stopping is read and written under mu.
struct SpotService::Impl {
  mutable std::mutex mu;
  std::condition_variable stop_cv;
  std::atomic<bool> stopping{false};
  bool running = false;
  SOCKET listener = INVALID_SOCKET;
  uint16_t port = 0;
  std::thread accept_thread;
  std::vector<std::thread> connections;
  // Serve adds its own thread id here as its last step, and JoinFinished joins and removes those
  // threads.
  std::vector<std::thread::id> finished;  // connections whose thread has ended, to be joined
  // Sockets still being served; Stop shuts them down so that blocked reads and selects return.
  std::set<SOCKET> open_sockets;

  Mode mode = Mode::Normal;
  int fixed_status = 200;
  std::string fixed_body;
  int delay_ms = 0;
  int trickle_ms = 3000;
  // The size BigHead pads its head to, by default one byte more than 64 KiB.
  size_t head_bytes = 64 * 1024 + 1;
  bool close_connections = false;
  std::string proxy_login, proxy_password;
  SpotFeed feed;
  int per_page = 0;
  std::string huge_page;
  int next_session = 1;

  std::vector<Request> requests;
  int next_request_id = 1;
  std::vector<Posting> postings;
  // Connections currently between receiving a request and finishing its answer; max_active records
  // the highest value since ClearRequests.
  int active = 0, max_active = 0;

  void AcceptLoop();
  void Serve(SOCKET s, std::string peer);
  void JoinFinished();
  // Waits until S has data (1), the wait ends (0: time limit) or the service stops or the
  // peer leaves (-1). Data is left unread.
  int WaitReadable(SOCKET s, int limit_ms);
  // stopping is set under mu before notify_all, so the predicate cannot miss a stop that happens
  // while this waits.
  void WaitStopped(int ms) {
    std::unique_lock<std::mutex> lock(mu);
    stop_cv.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping.load(); });
  }
  bool ReadHead(SOCKET s, std::string& buffer, std::string& head);
  void StallUntilGone(SOCKET s);
  bool Answer(SOCKET s, Request& r, Mode mode);
  bool Respond(SOCKET s, Request& r, int status, const std::string& body,
               const std::string& extra_headers = std::string(), const char* type = "text/html; charset=windows-1251");
  std::string Head(Request& r, int status, const std::string& extra_headers, const char* type);
  std::string PageLocked(int count, bool served);
  // Updates the record of R (under the lock).
  void PublishLocked(const Request& r) {
    for (size_t i = requests.size(); i-- > 0;)
      if (requests[i].id == r.id) requests[i] = r;
  }
};

// Peeks one byte, so a recv of 0 (the peer closed) becomes -1 while real data stays for the
// caller. The limit is counted in poll steps: 60000 ms means up to 600 selects of 100 ms.
int SpotService::Impl::WaitReadable(SOCKET s, int limit_ms) {
  for (int waited = 0; waited < limit_ms; waited += kPollMs) {
    if (stopping) return -1;
    fd_set set;
    FD_ZERO(&set);
    FD_SET(s, &set);
    timeval tv{0, kPollMs * 1000};
    int n = select(0, &set, nullptr, nullptr, &tv);
    if (n < 0) return -1;
    if (n > 0) {
      char c;
      return recv(s, &c, 1, MSG_PEEK) > 0 ? 1 : -1;
    }
  }
  return 0;
}

// Bytes after the blank line stay in buffer for the next request on the connection. The returned
// head includes the blank line. Returns false when the buffer passes kHeadLimit, the connection is
// idle for a minute, the service stops or the peer leaves.
bool SpotService::Impl::ReadHead(SOCKET s, std::string& buffer, std::string& head) {
  for (;;) {
    size_t end = buffer.find("\r\n\r\n");
    if (end != std::string::npos) {
      head = buffer.substr(0, end + 4);
      buffer.erase(0, end + 4);
      return true;
    }
    if (buffer.size() > kHeadLimit || WaitReadable(s, kIdleLimitMs) != 1) return false;
    char chunk[4096];
    int got = recv(s, chunk, sizeof chunk, 0);
    if (got <= 0) return false;
    buffer.append(chunk, got);
  }
}

// Reads and discards anything the client sends, so the client's writes do not block. Returns when
// the peer leaves, the service stops or 30 s pass.
void SpotService::Impl::StallUntilGone(SOCKET s) {
  int64_t until = NowMs() + kStallLimitMs;
  while (NowMs() < until) {
    int state = WaitReadable(s, kPollMs);
    if (state < 0) return;
    if (state > 0) {  // more bytes from the client: read them and stall on
      char chunk[4096];
      if (recv(s, chunk, sizeof chunk, 0) <= 0) return;
    }
  }
}

// Sends at most 64 KiB per call so the length fits send's int, and gives false on the first failed
// send.
static bool SendAll(SOCKET s, const std::string& data) {
  size_t sent = 0;
  while (sent < data.size()) {
    int n = send(s, data.data() + sent, static_cast<int>(std::min<size_t>(data.size() - sent, 1 << 16)), 0);
    if (n <= 0) return false;
    sent += n;
  }
  return true;
}

// Builds the status line, content type and, when the request carries no session cookie, a new
// numbered one, plus the caller's extra headers. It leaves out the length and the blank line, so
// each caller adds its own framing. The status is set and the record published before anything is
// sent.
std::string SpotService::Impl::Head(Request& r, int status, const std::string& extra_headers, const char* type) {
  char line[96];
  std::snprintf(line, sizeof line, "HTTP/1.1 %d %s\r\n", status, Reason(status));
  std::string head = line;
  head += std::string("Content-Type: ") + type + "\r\n";
  if (r.Header("Cookie").find("ASP.NET_SessionId=") == std::string::npos) {
    char cookie[64];
    {
      std::lock_guard<std::mutex> lock(mu);
      // The session number increases under the lock, so concurrent connections never share one.
      std::snprintf(cookie, sizeof cookie, "ASP.NET_SessionId=zd%04d%08x", next_session++,
                    static_cast<unsigned>(NowMs()));
    }
    r.set_cookie = cookie;
    head += "Set-Cookie: " + r.set_cookie + "; path=/\r\n";
  }
  head += extra_headers;
  r.status = status;
  std::lock_guard<std::mutex> lock(mu);
  if (close_connections) head += "Connection: close\r\n";
  // Recorded before it is sent: whoever reads the answer finds it in the records.
  PublishLocked(r);
  return head;
}

// True only when the whole answer was sent and the client did not ask to close the connection.
bool SpotService::Impl::Respond(SOCKET s, Request& r, int status, const std::string& body,
                                const std::string& extra_headers, const char* type) {
  std::string head = Head(r, status, extra_headers, type);
  head += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  return SendAll(s, head) && SendAll(s, body) && !EqualsNoCase(r.Header("Connection"), "close");
}

// The caller holds mu. With served, per_page new spots are added first, so successive served pages
// can differ; CurrentPage passes false.
std::string SpotService::Impl::PageLocked(int count, bool served) {
  feed.Advance(NowMs());
  if (served)
    for (int i = 0; i < per_page; ++i) feed.AddRandom();
  return RenderPage(feed.Newest(count));
}

// Answers one request; false when the connection is to be closed afterwards.
bool SpotService::Impl::Answer(SOCKET s, Request& r, Mode how) {
  std::string path = r.target;
  if (StartsWithNoCase(path, "http://")) {
    r.proxied = true;
    size_t slash = path.find('/', 7);
    path = slash == std::string::npos ? "/" : path.substr(slash);
    std::string login, password;
    {
      std::lock_guard<std::mutex> lock(mu);
      login = proxy_login;
      password = proxy_password;
    }
    // Credentials are checked only when a login is set, and the header must equal exactly "Basic "
    // followed by base64 of "login:password".
    if (!login.empty() && r.Header("Proxy-Authorization") != "Basic " + Base64Encode(login + ":" + password))
      return Respond(s, r, 407, "<html><body>Proxy authentication required</body></html>",
                     "Proxy-Authenticate: Basic realm=\"spotsvc\"\r\n");
  } else if (path.empty() || path[0] != '/') {
    return Respond(s, r, 400, "<html><body>Bad request</body></html>");
  }

  switch (how) {
    case Mode::Normal:
      break;
    case Mode::StallBeforeHead:
      // The stall modes always end the connection once the client leaves or the time limit passes.
      StallUntilGone(s);
      return false;
    case Mode::StallInHead:
      SendAll(s, "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n");
      StallUntilGone(s);
      return false;
    case Mode::Reset: {
      // A linger with zero time makes the close that follows send a reset instead of an orderly
      // end.
      linger hard{1, 0};
      setsockopt(s, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&hard), sizeof hard);
      return false;
    }
    case Mode::ShortBody:
    // ShortBody declares the full length but sends only the first half of the page. ChunkedCut
    // sends that half as one chunk without the terminating zero chunk. Both then end the sending
    // side.
    case Mode::ChunkedCut: {
      std::string page;
      {
        std::lock_guard<std::mutex> lock(mu);
        page = PageLocked(50, true);
      }
      std::string head = Head(r, 200, std::string(), "text/html; charset=windows-1251");
      std::string half = page.substr(0, page.size() / 2);
      if (how == Mode::ShortBody) {
        SendAll(s, head + "Content-Length: " + std::to_string(page.size()) + "\r\n\r\n" + half);
      } else {
        char size[16];
        std::snprintf(size, sizeof size, "%x\r\n", static_cast<unsigned>(half.size()));
        SendAll(s, head + "Transfer-Encoding: chunked\r\n\r\n" + size + half + "\r\n");
      }
      shutdown(s, SD_SEND);
      return false;
    }
    case Mode::Redirect:
      return Respond(s, r, 301, "<html><body>Moved</body></html>",
                     "Location: http://127.0.0.1:" + std::to_string(port) + "/Moved/DxSpots.aspx?count=50&range=1\r\n");
    case Mode::NotFound:
      return Respond(s, r, 404, "<html><body>Not found</body></html>");
    case Mode::ServerError:
      return Respond(s, r, 500, "<html><body>Server error</body></html>");
    case Mode::HugePage: {
      std::string page;
      {
        std::lock_guard<std::mutex> lock(mu);
        // Built once and cached. The size per line is estimated as the page with one sample spot
        // minus the empty page, and spots are added until that estimate times their count reaches
        // kHugePageBytes.
        if (huge_page.empty()) {
          SpotFeed big(77);
          std::vector<Spot> spots;
          size_t line_bytes = RenderPage({Spot{"RA3XYZ-@", "14025.0", "DL1ABC", "CQ", "1234Z"}}).size() -
                              RenderPage({}).size();
          while (spots.size() * line_bytes < kHugePageBytes) {
            big.AddRandom();
            spots.push_back(big.Newest(1)[0]);
          }
          huge_page = RenderPage(spots);
        }
        page = huge_page;
      }
      // Chunked, so that only the reader's own limit can stop it.
      if (!SendAll(s, Head(r, 200, std::string(), "text/html; charset=windows-1251") +
                          "Transfer-Encoding: chunked\r\n\r\n"))
        return false;
      // Sent in 64 KiB chunks, each preceded by its hex size.
      for (size_t at = 0; at < page.size(); at += 0x10000) {
        std::string piece = page.substr(at, 0x10000);
        char size[16];
        std::snprintf(size, sizeof size, "%x\r\n", static_cast<unsigned>(piece.size()));
        if (!SendAll(s, size + piece + "\r\n")) return false;
      }
      return SendAll(s, "0\r\n\r\n") && !EqualsNoCase(r.Header("Connection"), "close");
    }
    case Mode::Garbage: {
      // A fixed seed, so the same 64 KiB of bytes is sent every time.
      std::mt19937 rng(1135);
      std::string bytes(64 * 1024, '\0');
      for (char& c : bytes) c = static_cast<char>(rng() & 0xFF);
      return Respond(s, r, 200, bytes, std::string(), "application/octet-stream");
    }
    case Mode::TrickleBody:
    // TrickleBody promises 1,000,000 bytes and sends one 'x' per interval; TrickleHead never ends
    // the head and adds one header line per interval. Either ends only when the service stops or a
    // send fails.
    case Mode::TrickleHead: {
      int interval;
      {
        std::lock_guard<std::mutex> lock(mu);
        interval = trickle_ms;
      }
      std::string head = Head(r, 200, std::string(), "text/html; charset=windows-1251");
      if (how == Mode::TrickleBody) head += "Content-Length: 1000000\r\n\r\n";
      if (!SendAll(s, head)) return false;
      for (int n = 0; !stopping; ++n) {
        WaitStopped(interval);
        if (stopping || !SendAll(s, how == Mode::TrickleBody ? std::string("x")
                                                             : "X-Trickle-" + std::to_string(n) + ": x\r\n"))
          break;
      }
      return false;
    }
    case Mode::EndlessHeaders: {
      if (!SendAll(s, Head(r, 200, std::string(), "text/html; charset=windows-1251"))) return false;
      const std::string filler(1000, 'h');
      // About 1 KiB header lines are sent as fast as the socket accepts them, until stop or
      // failure.
      for (int n = 0; !stopping; ++n)
        if (!SendAll(s, "X-Endless-" + std::to_string(n) + ": " + filler + "\r\n")) break;
      return false;
    }
    case Mode::BigHead: {
      std::string page;
      size_t want;
      {
        std::lock_guard<std::mutex> lock(mu);
        page = PageLocked(50, true);
        want = head_bytes;
      }
      std::string head = Head(r, 200, std::string(), "text/html; charset=windows-1251");
      const std::string length = "Content-Length: " + std::to_string(page.size()) + "\r\n";
      // Padding lines of about 1 KiB up to the size asked for (at most one line more).
      for (int n = 0; head.size() + length.size() + 2 < want; ++n)
        head += "X-Pad-" + std::to_string(n) + ": " + std::string(1000, 'h') + "\r\n";
      return SendAll(s, head + length + "\r\n" + page) && !EqualsNoCase(r.Header("Connection"), "close");
    }
    case Mode::Fixed: {
      int status;
      std::string body;
      {
        std::lock_guard<std::mutex> lock(mu);
        // The status and body set by SetFixedResponse, copied under the lock so a concurrent
        // setter cannot tear them.
        status = fixed_status;
        body = fixed_body;
      }
      return Respond(s, r, status, body);
    }
  }

  size_t q = path.find('?');
  std::string query = q == std::string::npos ? std::string() : path.substr(q + 1);
  // substr with npos keeps the whole path when there is no query.
  path = path.substr(0, q);
  if (EqualsNoCase(path, "/DxSpots.aspx")) {
    std::string count_text = QueryValue(query, "count");
    // Defaults to 50 and is clamped to 0..2000; a value that is not a number gives 0 through atoi.
    int count = count_text.empty() ? 50 : std::atoi(count_text.c_str());
    count = std::max(0, std::min(count, 2000));
    std::string page;
    {
      std::lock_guard<std::mutex> lock(mu);
      page = PageLocked(count, true);
    }
    return Respond(s, r, 200, page);
  }
  if (EqualsNoCase(path, "/SendSpot.aspx")) {
    // The posting's callSign becomes the spot's spotter and dxCallSign its call; the body of the
    // answer is "OK".
    Posting p{QueryValue(query, "callSign"), QueryValue(query, "dxCallSign"), QueryValue(query, "frequency"),
              QueryValue(query, "info")};
    {
      std::lock_guard<std::mutex> lock(mu);
      postings.push_back(p);
      feed.Add(Spot{p.call_sign, p.frequency, p.dx_call_sign, p.info, UtcTimeText()});
    }
    return Respond(s, r, 200, "OK");
  }
  return Respond(s, r, 404, "<html><body>Not found</body></html>");
}

void SpotService::Impl::Serve(SOCKET s, std::string peer) {
  std::string buffer, head;
  // Handles requests one after another on this connection until ReadHead fails, stop is requested
  // or an answer ends the connection.
  while (!stopping && ReadHead(s, buffer, head)) {
    Request r = ParseHead(head);
    r.peer = peer;
    r.received_ms = NowMs();
    // A request body (none is expected) is read and dropped.
    size_t body = static_cast<size_t>(std::strtoul(r.Header("Content-Length").c_str(), nullptr, 10));
    while (buffer.size() < body && WaitReadable(s, 5000) == 1) {
      char chunk[4096];
      int got = recv(s, chunk, sizeof chunk, 0);
      if (got <= 0) break;
      buffer.append(chunk, got);
    }
    buffer.erase(0, std::min(body, buffer.size()));

    Mode how;
    int delay;
    bool close;
    {
      std::lock_guard<std::mutex> lock(mu);
      // The id is assigned and the record stored before the answer, so Head and the final update
      // can find it again by id.
      r.id = next_request_id++;
      requests.push_back(r);
      max_active = std::max(max_active, ++active);
      how = mode;
      delay = delay_ms;
      close = close_connections;
    }
    // The delay is cut short by Stop.
    if (delay > 0) WaitStopped(delay);
    // A stop skips the answer. With close_connections set, the connection ends even when Answer
    // would keep it.
    bool keep = !stopping && Answer(s, r, how) && !close;
    r.answered_ms = NowMs();
    {
      std::lock_guard<std::mutex> lock(mu);
      --active;
      PublishLocked(r);
    }
    if (!keep) break;
  }
  // The socket is removed and closed under the lock, so Stop never shuts down a socket that is
  // already closed. The thread id is recorded last, just before the thread returns.
  std::lock_guard<std::mutex> lock(mu);
  open_sockets.erase(s);
  closesocket(s);
  finished.push_back(std::this_thread::get_id());
}

// Joins the threads of the connections that have ended, so that a long run with many
// connections (each fault closes one) does not keep a thread handle per connection.
void SpotService::Impl::JoinFinished() {
  // Only AcceptLoop calls this, after an accept, so ended threads wait for the next connection or
  // for Stop to be joined.
  std::vector<std::thread> ended;
  {
    std::lock_guard<std::mutex> lock(mu);
    for (const std::thread::id id : finished)
      for (auto it = connections.begin(); it != connections.end(); ++it)
        if (it->get_id() == id) {
          ended.push_back(std::move(*it));
          connections.erase(it);
          break;
        }
    finished.clear();
  }
  for (std::thread& t : ended) t.join();
}

void SpotService::Impl::AcceptLoop() {
  while (!stopping) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(listener, &set);
    timeval tv{0, kPollMs * 1000};
    // The 100 ms select timeout lets the loop see stopping; a timeout or an error just loops.
    if (select(0, &set, nullptr, nullptr, &tv) <= 0) continue;
    sockaddr_in from{};
    int from_len = sizeof from;
    SOCKET s = accept(listener, reinterpret_cast<sockaddr*>(&from), &from_len);
    if (s == INVALID_SOCKET) continue;
    JoinFinished();
    char peer[64];
    std::snprintf(peer, sizeof peer, "%s:%u", inet_ntoa(from.sin_addr), ntohs(from.sin_port));
    std::lock_guard<std::mutex> lock(mu);
    open_sockets.insert(s);
    connections.emplace_back(&Impl::Serve, this, s, std::string(peer));
  }
  // The listener is closed by this thread once it leaves the loop, and never while the loop still
  // uses it.
  closesocket(listener);
  listener = INVALID_SOCKET;
}

SpotService::SpotService() : impl_(new Impl) {}

SpotService::~SpotService() { Stop(); }

bool SpotService::Start(uint16_t port) {
  // Stops any running instance first, so a second Start restarts the service.
  Stop();
  WSADATA wsa;
  if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0) return false;
  SOCKET l = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(port);
  int len = sizeof addr;
  // Port 0 lets the system choose a port, and getsockname reads the chosen one back. Every failure
  // undoes the socket and WSAStartup.
  if (l == INVALID_SOCKET || bind(l, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      listen(l, SOMAXCONN) != 0 || getsockname(l, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    if (l != INVALID_SOCKET) closesocket(l);
    WSACleanup();
    return false;
  }
  impl_->listener = l;
  impl_->port = ntohs(addr.sin_port);
  impl_->stopping = false;
  impl_->running = true;
  impl_->accept_thread = std::thread(&Impl::AcceptLoop, impl_.get());
  return true;
}

void SpotService::Stop() {
  // Does nothing when not running, so the destructor after an explicit Stop is harmless.
  if (!impl_->running) return;
  {
    std::lock_guard<std::mutex> lock(impl_->mu);
    impl_->stopping = true;
    // Shutting down every open socket under the lock makes each blocked select or recv in Serve
    // return at once.
    for (SOCKET s : impl_->open_sockets) shutdown(s, SD_BOTH);
  }
  impl_->stop_cv.notify_all();
  // The accept thread is joined first, so no connection thread can be added after the list is
  // taken.
  impl_->accept_thread.join();
  std::vector<std::thread> connections;
  {
    std::lock_guard<std::mutex> lock(impl_->mu);
    // Taken out under the lock and joined outside it, because each Serve needs mu to finish.
    connections.swap(impl_->connections);
  }
  for (std::thread& t : connections) t.join();
  impl_->running = false;
  WSACleanup();
}

uint16_t SpotService::Port() const { return impl_->port; }

std::string SpotService::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(impl_->port); }

void SpotService::SetMode(Mode mode) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->mode = mode;
}

void SpotService::SetFixedResponse(int status, std::string body) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->fixed_status = status;
  impl_->fixed_body = std::move(body);
}

void SpotService::SetTrickleInterval(int ms) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->trickle_ms = ms;
}

void SpotService::SetHeadBytes(size_t bytes) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->head_bytes = bytes;
}

void SpotService::SetResponseDelay(int ms) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->delay_ms = ms;
}

void SpotService::SetCloseConnections(bool close) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->close_connections = close;
}

void SpotService::RequireProxyCredentials(std::string login, std::string password) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->proxy_login = std::move(login);
  impl_->proxy_password = std::move(password);
}

void SpotService::SetNewSpotInterval(int ms) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->feed.SetInterval(ms);
}

void SpotService::SetNewSpotsPerPage(int per_page) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->per_page = per_page;
}

std::string SpotService::CurrentPage(int count) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  // Advance still runs, so time-driven spots appear, but no per-page spots are added.
  return impl_->PageLocked(count, false);
}

std::vector<Request> SpotService::Requests() const {
  std::lock_guard<std::mutex> lock(impl_->mu);
  return impl_->requests;
}

std::vector<Posting> SpotService::Postings() const {
  std::lock_guard<std::mutex> lock(impl_->mu);
  return impl_->postings;
}

int SpotService::MaxConcurrent() const {
  std::lock_guard<std::mutex> lock(impl_->mu);
  return impl_->max_active;
}

void SpotService::ClearRequests() {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->requests.clear();
  // Resets the highest count to the connections currently answering, so the maximum is measured
  // afresh; postings are kept.
  impl_->max_active = impl_->active;
}

}  // namespace spotsvc
