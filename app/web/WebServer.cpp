// The one file that sees Asio and Beast: they are costly to compile, so the rest of the program
// reaches the server through WebPage.h alone.
#include <algorithm>
#include <array>
#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/host_name.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/v6_only.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>
#include <cctype>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <utility>

#include "app/web/WebJson.h"
#include "app/web/WebPage.h"

namespace lumeridan {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

const char* ContentType(const std::string& path) {
    const auto endsWith = [&path](const char* end) {
        const std::string tail(end);
        return path.size() >= tail.size() &&
               path.compare(path.size() - tail.size(), tail.size(), tail) == 0;
    };
    if (endsWith(".html")) {
        return "text/html; charset=utf-8";
    }
    if (endsWith(".js")) {
        return "text/javascript; charset=utf-8";
    }
    if (endsWith(".css")) {
        return "text/css; charset=utf-8";
    }
    if (endsWith(".svg")) {
        return "image/svg+xml";
    }
    return "application/octet-stream";
}

std::string BindReason(const boost::system::error_code& error) {
    if (error == asio::error::address_in_use) {
        return "address in use";
    }
    if (error == boost::system::errc::address_not_available) {
        return "not an address of this machine";
    }
    if (error == asio::error::access_denied) {
        return "permission denied";
    }
    return Lower(error.message());
}

std::string EventText(const char* name, const std::string& json) {
    return std::string("event: ") + name + "\ndata: " + json + "\n\n";
}

// The host part of a Host header ("[::1]:8474" gives "::1"), and its port (none: "").
std::pair<std::string, std::string> SplitHost(const std::string& header) {
    if (!header.empty() && header.front() == '[') {
        const std::size_t close = header.find(']');
        if (close == std::string::npos) {
            return {header, ""};
        }
        const std::string rest = header.substr(close + 1);
        return {header.substr(1, close - 1), rest.empty() ? "" : rest.substr(1)};
    }
    const std::size_t colon = header.find(':');
    if (colon == std::string::npos) {
        return {header, ""};
    }
    return {header.substr(0, colon), header.substr(colon + 1)};
}

// An IPv4 client of a socket that takes both kinds is seen at a mapped address
// (::ffff:192.168.1.5): it is the IPv4 address it asked for.
asio::ip::address Unmapped(const asio::ip::address& address) {
    if (address.is_v6() && address.to_v6().is_v4_mapped()) {
        return asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6());
    }
    return address;
}

// The addresses a page on host is served on: the one it is, or every one a name has. localhost
// is both loopbacks whatever the hosts file says, as browsers take it. None: no such host.
std::vector<asio::ip::address> ServedAddresses(const std::string& host, asio::io_context& context) {
    boost::system::error_code code;
    const asio::ip::address ip = asio::ip::make_address(host, code);
    if (!code) {
        return {ip};
    }
    if (Lower(host) == "localhost") {
        return {asio::ip::address_v4::loopback(), asio::ip::address_v6::loopback()};
    }
    tcp::resolver resolver(context);
    std::vector<asio::ip::address> addresses;
    for (const auto& entry : resolver.resolve(host, "", code)) {
        const asio::ip::address found = entry.endpoint().address();
        if (std::find(addresses.begin(), addresses.end(), found) == addresses.end()) {
            addresses.push_back(found);
        }
    }
    return addresses;
}

// An address a name has but this machine lacks (IPv6 switched off, say) is left out; any other
// failure is the pilot's to know, lest another program answer the page's name there.
bool Absent(const boost::system::error_code& error) {
    return error == boost::system::errc::address_not_available ||
           error == asio::error::address_family_not_supported;
}

boost::system::error_code Listen(tcp::acceptor& acceptor, const tcp::endpoint& endpoint) {
    boost::system::error_code code;
    acceptor.open(endpoint.protocol(), code);
    if (!code && endpoint.address().is_v6()) {
        // An IPv6 socket takes IPv4 clients too wherever its address allows ([::]).
        acceptor.set_option(asio::ip::v6_only(false), code);
    }
    if (!code && ReuseListeningAddress()) {
        acceptor.set_option(tcp::acceptor::reuse_address(true), code);
    }
    if (!code) {
        acceptor.bind(endpoint, code);
    }
    if (!code) {
        acceptor.listen(asio::socket_base::max_listen_connections, code);
    }
    return code;
}

class Session;

constexpr const char* kAskPath = "/api/ask";

}  // namespace

struct WebPage::Impl {
    Impl(const Limits& limits, Sources sources) : limits(limits), sources(std::move(sources)) {}

    // Server thread only, from here to the io_context: the io_context destroys what is left of
    // the sessions, which take themselves off this set.
    const Limits limits;
    const Sources sources;
    std::set<Session*> sessions;
    std::size_t streams = 0;
    std::atomic<std::size_t> streamsShown{0};
    std::deque<std::pair<Announcement, Clock::time_point>> history;  // newest first
    std::string status;
    std::shared_ptr<const RadarSnapshot> radar;
    std::string radarJson = "null";
    Clock::time_point lastSent = Clock::now();
    std::vector<std::string> allowedHosts;  // besides the address a client connected to
    // When each client last asked for a line, by its address.
    std::map<std::string, Clock::time_point> lastAsks;
    std::vector<std::string> urls;
    std::uint16_t port = 0;
    bool stopping = false;

    // What the workers hand over, bounded whatever their pace; one hand-over waits at a time.
    std::mutex inboxMutex;
    std::deque<std::pair<Announcement, Clock::time_point>> inbox;
    bool inboxPosted = false;

    asio::io_context context{1};
    std::deque<tcp::acceptor> acceptors;  // one per address the page is served on
    asio::steady_timer poll{context};
    std::thread thread;

    std::optional<std::string> ListenOn(const std::vector<asio::ip::address>& served,
                                        std::uint16_t wantedPort);
    void AllowNames(const std::string& servedHost);
    void Accept(tcp::acceptor& acceptor);
    // Whether client may ask now; if so, its ask counts from now.
    bool TakeAsk(const std::string& client);
    void Poll();
    void TakeInbox();
    void Broadcast(const std::string& event, bool radarEvent);
    std::string StateJson() const;
    void Stop();
};

namespace {

class Session final : public std::enable_shared_from_this<Session> {
  public:
    Session(WebPage::Impl& server, tcp::socket socket)
        : server_(server), stream_(std::move(socket)), buffer_(server.limits.requestBytes) {
        server_.sessions.insert(this);
    }
    ~Session() {
        server_.sessions.erase(this);
        if (streaming_) {
            --server_.streams;
            server_.streamsShown = server_.streams;
        }
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    void Start() { ReadRequest(); }

    // Refuses the connection whole: the server has too many already.
    void Refuse() {
        Respond(http::status::service_unavailable, "text/plain; charset=utf-8",
                "Too many connections\n", false, false);
    }

    // An event for a stream; a radar picture not yet sent gives way to the newer one.
    void Push(const std::shared_ptr<const std::string>& event, bool radar) {
        if (!streaming_) {
            return;
        }
        const std::size_t unsent = writing_ ? 1 : 0;
        if (queue_.size() > unsent && queue_.back().bytes == nullptr) {
            return;  // the state still to be sent will hold it
        }
        if (radar) {
            for (std::size_t i = queue_.size(); i > unsent; --i) {
                Queued& queued = queue_[i - 1];
                if (queued.radar) {
                    queuedBytes_ -= queued.bytes->size();
                    queuedBytes_ += event->size();
                    queued.bytes = event;
                    return;
                }
            }
        }
        if (queuedBytes_ + event->size() > server_.limits.queuedBytes) {
            // Behind by more than it may hold: what it has not been sent gives way to the whole
            // state, taken when its turn comes. A client that reads nothing at all goes at the
            // write timeout.
            queue_.erase(queue_.begin() + static_cast<std::ptrdiff_t>(unsent), queue_.end());
            queuedBytes_ = writing_ ? queue_.front().bytes->size() : 0;
            queue_.push_back({nullptr, false});
        } else {
            queue_.push_back({event, radar});
            queuedBytes_ += event->size();
        }
        WriteNext();
    }

    void Close() {
        boost::system::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
        stream_.close();
    }

  private:
    struct Queued {
        std::shared_ptr<const std::string> bytes;  // none: the whole state, made when sent
        bool radar = false;
    };

    void ReadRequest() {
        parser_.emplace();
        parser_->header_limit(static_cast<std::uint32_t>(server_.limits.requestBytes));
        parser_->body_limit(0);
        stream_.expires_after(server_.limits.requestTimeout);
        http::async_read_header(stream_, buffer_, *parser_,
                                [self = shared_from_this()](beast::error_code error, std::size_t) {
                                    self->OnHeader(error);
                                });
    }

    void OnHeader(beast::error_code error) {
        if (error == http::error::body_limit) {
            Respond(http::status::payload_too_large, "text/plain; charset=utf-8",
                    "No body expected\n", false, false);
            return;
        }
        if (error == http::error::header_limit || error == http::error::buffer_overflow) {
            Respond(http::status::request_header_fields_too_large, "text/plain; charset=utf-8",
                    "Request too large\n", false, false);
            return;
        }
        if (error == beast::error::timeout || error == http::error::end_of_stream ||
            error == asio::error::operation_aborted || error == asio::error::eof ||
            error == asio::error::connection_reset) {
            Close();
            return;
        }
        if (error) {
            Respond(http::status::bad_request, "text/plain; charset=utf-8", "Bad request\n", false,
                    false);
            return;
        }
        const http::request<http::empty_body>& request = parser_->get();
        const bool head = request.method() == http::verb::head;
        const std::string target = Path(request.target());
        const bool ask = target == kAskPath;
        const http::verb allowed = ask ? http::verb::post : http::verb::get;
        if (request.method() != allowed && (ask || !head)) {
            Respond(http::status::method_not_allowed, "text/plain; charset=utf-8",
                    ask ? "Only POST\n" : "Only GET and HEAD\n", head, false);
            return;
        }
        if (!parser_->is_done()) {
            Respond(http::status::payload_too_large, "text/plain; charset=utf-8",
                    "No body expected\n", head, false);
            return;
        }
        if (static_cast<std::size_t>(std::distance(request.begin(), request.end())) >
            server_.limits.headerFields) {
            Respond(http::status::request_header_fields_too_large, "text/plain; charset=utf-8",
                    "Too many header fields\n", head, false);
            return;
        }
        if (!HostAllowed(std::string(request[http::field::host]))) {
            Respond(http::status::misdirected_request, "text/plain; charset=utf-8",
                    "Unknown host\n", head, false);
            return;
        }
        if (ask) {
            Ask(request);
            return;
        }
        Route(target, head, request.keep_alive());
    }

    static std::string Path(beast::string_view target) {
        const std::string whole(target);
        return whole.substr(0, whole.find('?'));
    }

    // The one request that is not read-only: it can only ask for a line, and only from the page
    // itself. The Origin a browser sends cannot be set by a script, and a JSON request from
    // another site needs a preflight this server never grants.
    void Ask(const http::request<http::empty_body>& request) {
        const bool keepAlive = request.keep_alive();
        const std::string host(request[http::field::host]);
        if (Lower(std::string(request[http::field::origin])) != "http://" + Lower(host)) {
            Respond(http::status::forbidden, "text/plain; charset=utf-8", "Not from this page\n",
                    false, keepAlive);
            return;
        }
        if (!IsJson(std::string(request[http::field::content_type]))) {
            Respond(http::status::unsupported_media_type, "text/plain; charset=utf-8",
                    "Only application/json\n", false, keepAlive);
            return;
        }
        if (!server_.sources.ask) {
            Respond(http::status::not_found, "text/plain; charset=utf-8", "Not found\n", false,
                    keepAlive);
            return;
        }
        if (!server_.TakeAsk(ClientAddress())) {
            Respond(http::status::too_many_requests, "text/plain; charset=utf-8",
                    "Once a second at most\n", false, keepAlive);
            return;
        }
        server_.sources.ask();
        Respond(http::status::accepted, "application/json", "{}", false, keepAlive);
    }

    static bool IsJson(const std::string& contentType) {
        std::string type = Lower(contentType.substr(0, contentType.find(';')));
        type.erase(type.find_last_not_of(" \t") + 1);
        return type == "application/json";
    }

    std::string ClientAddress() const {
        boost::system::error_code error;
        const tcp::endpoint remote = stream_.socket().remote_endpoint(error);
        return error ? std::string() : Unmapped(remote.address()).to_string();
    }

    bool HostAllowed(const std::string& header) const {
        const auto [host, port] = SplitHost(Lower(header));
        if (port != std::to_string(server_.port) && !(port.empty() && server_.port == 80)) {
            return false;
        }
        boost::system::error_code error;
        const tcp::endpoint local = stream_.socket().local_endpoint(error);
        if (error) {
            return false;
        }
        const asio::ip::address address = Unmapped(local.address());
        if (host == Lower(address.to_string())) {
            return true;
        }
        if (host == "localhost" && address.is_loopback()) {
            return true;
        }
        return std::find(server_.allowedHosts.begin(), server_.allowedHosts.end(), host) !=
               server_.allowedHosts.end();
    }

    void Route(const std::string& target, bool head, bool keepAlive) {
        if (target == "/events") {
            StartStream(head);
            return;
        }
        if (target == "/api/state") {
            Respond(http::status::ok, "application/json", server_.StateJson(), head, keepAlive);
            return;
        }
        const std::string path = target == "/" ? "/index.html" : target;
        for (const WebPageFile& file : WebPageFiles()) {
            if (path == file.path) {
                Respond(http::status::ok, ContentType(path),
                        std::string(reinterpret_cast<const char*>(file.bytes), file.size), head,
                        keepAlive);
                return;
            }
        }
        Respond(http::status::not_found, "text/plain; charset=utf-8", "Not found\n", head,
                keepAlive);
    }

    void Respond(http::status status, const char* type, std::string body, bool head,
                 bool keepAlive) {
        auto response = std::make_shared<http::response<http::string_body>>(status, 11);
        response->set(http::field::server, "lumeridan");
        response->set(http::field::content_type, type);
        response->set(http::field::cache_control, "no-cache");
        response->set("X-Content-Type-Options", "nosniff");
        response->set("Referrer-Policy", "no-referrer");
        response->set("Content-Security-Policy",
                      "default-src 'self'; base-uri 'none'; form-action 'none'; "
                      "frame-ancestors 'none'");
        if (status == http::status::method_not_allowed) {
            response->set(http::field::allow,
                          Path(parser_->get().target()) == kAskPath ? "POST" : "GET, HEAD");
        }
        if (status == http::status::service_unavailable) {
            response->set(http::field::retry_after, "5");
        }
        if (status == http::status::too_many_requests) {
            response->set(http::field::retry_after, "1");
        }
        response->keep_alive(keepAlive);
        const std::size_t length = body.size();
        if (!head) {
            response->body() = std::move(body);
        }
        response->content_length(length);
        stream_.expires_after(server_.limits.writeTimeout);
        http::async_write(
            stream_, *response,
            [self = shared_from_this(), response, keepAlive](beast::error_code error, std::size_t) {
                if (error || !keepAlive || self->server_.stopping) {
                    self->Close();
                    return;
                }
                self->ReadRequest();
            });
    }

    void StartStream(bool head) {
        if (head) {
            Respond(http::status::ok, "text/event-stream", "", true, false);
            return;
        }
        if (server_.streams >= server_.limits.streams) {
            Refuse();
            return;
        }
        streaming_ = true;
        ++server_.streams;
        server_.streamsShown = server_.streams;
        // No length: the stream ends when the connection does.
        auto start = std::make_shared<std::string>(
            "HTTP/1.1 200 OK\r\n"
            "Server: lumeridan\r\n"
            "Content-Type: text/event-stream\r\n"
            "Cache-Control: no-store\r\n"
            "X-Content-Type-Options: nosniff\r\n"
            "Connection: close\r\n\r\n"
            "retry: 2000\n\n");
        *start += EventText("state", server_.StateJson());
        Push(start, false);
        WatchForLeaving();
    }

    // A browser sends nothing more on a stream; what it does send is dropped, and its end frees
    // the stream's place at once rather than at the next event.
    void WatchForLeaving() {
        // On the socket itself: the stream's timeouts are for the writes.
        stream_.socket().async_read_some(
            asio::buffer(discard_),
            [self = shared_from_this()](beast::error_code error, std::size_t) {
                if (error) {
                    self->Close();
                    return;
                }
                self->WatchForLeaving();
            });
    }

    void WriteNext() {
        if (writing_ || queue_.empty()) {
            return;
        }
        writing_ = true;
        if (queue_.front().bytes == nullptr) {
            queue_.front().bytes =
                std::make_shared<const std::string>(EventText("state", server_.StateJson()));
            queuedBytes_ += queue_.front().bytes->size();
        }
        stream_.expires_after(server_.limits.writeTimeout);
        const std::shared_ptr<const std::string> bytes = queue_.front().bytes;
        asio::async_write(stream_, asio::buffer(*bytes),
                          [self = shared_from_this(), bytes](beast::error_code error, std::size_t) {
                              self->OnWritten(error);
                          });
    }

    void OnWritten(beast::error_code error) {
        writing_ = false;
        if (error) {
            Close();
            return;
        }
        queuedBytes_ -= queue_.front().bytes->size();
        queue_.pop_front();
        if (queue_.empty()) {
            stream_.expires_never();
        }
        WriteNext();
    }

    WebPage::Impl& server_;
    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::empty_body>> parser_;
    bool streaming_ = false;
    bool writing_ = false;
    std::deque<Queued> queue_;
    std::size_t queuedBytes_ = 0;
    std::array<char, 512> discard_{};
};

}  // namespace

void WebPage::Impl::Accept(tcp::acceptor& acceptor) {
    acceptor.async_accept([this, &acceptor](boost::system::error_code error, tcp::socket socket) {
        if (stopping || error == asio::error::operation_aborted) {
            return;
        }
        if (!error) {
            socket.set_option(tcp::no_delay(true), error);
            if (sessions.size() >= 2 * limits.connections) {
                socket.close(error);  // a flood: not even a reply
            } else {
                auto session = std::make_shared<Session>(*this, std::move(socket));
                if (sessions.size() > limits.connections) {
                    session->Refuse();
                } else {
                    session->Start();
                }
            }
        }
        Accept(acceptor);
    });
}

bool WebPage::Impl::TakeAsk(const std::string& client) {
    const Clock::time_point now = Clock::now();
    // Only clients still inside their interval need remembering, so the table stays as small as
    // the clients asking at once.
    std::erase_if(lastAsks,
                  [&](const auto& entry) { return now - entry.second >= limits.askInterval; });
    return lastAsks.emplace(client, now).second;
}

void WebPage::Impl::Broadcast(const std::string& event, bool radarEvent) {
    lastSent = Clock::now();
    const auto shared = std::make_shared<const std::string>(event);
    // A session closed by Push stays in the set until its last handler has run.
    for (Session* session : std::vector<Session*>(sessions.begin(), sessions.end())) {
        session->Push(shared, radarEvent);
    }
}

void WebPage::Impl::Poll() {
    if (stopping) {
        return;
    }
    if (sources.status) {
        std::string now = sources.status();
        if (now != status) {
            status = std::move(now);
            Broadcast(EventText("status", StatusJson(status)), false);
        }
    }
    if (sources.radar != nullptr) {
        std::shared_ptr<const RadarSnapshot> latest = sources.radar->Latest();
        if (latest && latest != radar) {
            radar = std::move(latest);
            radarJson = RadarJson(*radar);
            Broadcast(EventText("radar", radarJson), true);
        }
    }
    if (streams > 0 && Clock::now() - lastSent >= limits.keepAlive) {
        Broadcast(":\n\n", false);
    }
    poll.expires_after(limits.poll);
    poll.async_wait([this](boost::system::error_code error) {
        if (!error) {
            Poll();
        }
    });
}

std::string WebPage::Impl::StateJson() const {
    const Clock::time_point now = Clock::now();
    std::string json = "{\"status\":" + StatusJson(status) + ",\"history\":[";
    bool first = true;
    for (const auto& [announcement, at] : history) {
        const auto age = std::chrono::duration_cast<std::chrono::milliseconds>(now - at);
        if (!first) {
            json += ',';
        }
        json += AnnouncementJson(announcement, age.count());
        first = false;
    }
    return json + "],\"radar\":" + radarJson + "}";
}

void WebPage::Impl::Stop() {
    stopping = true;
    boost::system::error_code ignored;
    for (tcp::acceptor& acceptor : acceptors) {
        acceptor.close(ignored);
    }
    poll.cancel();
    for (Session* session : std::vector<Session*>(sessions.begin(), sessions.end())) {
        session->Close();
    }
}

WebPage::WebPage(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

WebPage::~WebPage() {
    asio::post(impl_->context, [impl = impl_.get()] { impl->Stop(); });
    impl_->thread.join();
}

std::optional<std::string> WebPage::Impl::ListenOn(const std::vector<asio::ip::address>& served,
                                                   std::uint16_t wantedPort) {
    boost::system::error_code failure;
    port = wantedPort;
    for (const asio::ip::address& ip : served) {
        tcp::acceptor acceptor(context);
        if (const boost::system::error_code code = Listen(acceptor, {ip, port})) {
            failure = code;
            if (!Absent(code)) {
                break;
            }
            continue;
        }
        boost::system::error_code ignored;
        port = acceptor.local_endpoint(ignored).port();  // port 0's choice, for every address
        acceptors.push_back(std::move(acceptor));
    }
    if (acceptors.empty() || (failure && !Absent(failure))) {
        return BindReason(failure);
    }
    return std::nullopt;
}

// The names a browser may ask for besides the address it reached: the name the page is served
// on, and this machine's own.
void WebPage::Impl::AllowNames(const std::string& servedHost) {
    boost::system::error_code code;
    asio::ip::make_address(servedHost, code);
    if (code) {
        allowedHosts.push_back(Lower(servedHost));
    }
    const std::string host = asio::ip::host_name(code);
    if (!code && !host.empty()) {
        allowedHosts.push_back(Lower(host));
        allowedHosts.push_back(Lower(host) + ".local");
    }
}

std::unique_ptr<WebPage> WebPage::Open(const WebAddress& address, Sources sources,
                                       std::string& error, const Limits& limits) {
    auto impl = std::make_unique<Impl>(limits, std::move(sources));
    const std::string where = "Cannot open the web page on " + FormatWebAddress(address) + ": ";
    const std::vector<asio::ip::address> served = ServedAddresses(address.host, impl->context);
    if (served.empty()) {
        error = where + "no such host";
        return nullptr;
    }
    if (std::optional<std::string> reason = impl->ListenOn(served, address.port)) {
        error = where + *reason;
        return nullptr;
    }
    impl->AllowNames(address.host);
    const asio::ip::address first = served.front();
    impl->urls = WebPageUrls(
        {first.is_unspecified() ? first.to_string() : address.host, impl->port}, LocalAddresses());
    Impl* server = impl.get();
    for (tcp::acceptor& acceptor : server->acceptors) {
        server->Accept(acceptor);
    }
    server->Poll();
    server->thread = std::thread([server] { server->context.run(); });
    return std::unique_ptr<WebPage>(new WebPage(std::move(impl)));
}

void WebPage::Announce(const Announcement& announcement) {
    Impl& impl = *impl_;
    bool post = false;
    {
        const std::lock_guard<std::mutex> lock(impl.inboxMutex);
        impl.inbox.emplace_back(announcement, Clock::now());
        if (impl.inbox.size() > impl.limits.history) {
            impl.inbox.pop_front();  // a burst the server has not taken yet: only the newest
        }
        post = !std::exchange(impl.inboxPosted, true);
    }
    if (post) {
        asio::post(impl.context, [&impl] { impl.TakeInbox(); });
    }
}

void WebPage::Impl::TakeInbox() {
    std::deque<std::pair<Announcement, Clock::time_point>> taken;
    {
        const std::lock_guard<std::mutex> lock(inboxMutex);
        taken.swap(inbox);
        inboxPosted = false;
    }
    if (stopping) {
        return;
    }
    for (auto& [announcement, at] : taken) {
        history.emplace_front(std::move(announcement), at);
        if (history.size() > limits.history) {
            history.pop_back();
        }
        Broadcast(EventText("announcement", AnnouncementJson(history.front().first, 0)), false);
    }
}

std::uint16_t WebPage::Port() const {
    return impl_->port;
}

std::vector<std::string> WebPage::Urls() const {
    return impl_->urls;
}

std::size_t WebPage::Streams() const {
    return impl_->streamsShown;
}

}  // namespace lumeridan
