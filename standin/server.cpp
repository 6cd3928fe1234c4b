// zid-standin: a local stand-in for DOCLINE. Serves the pages of standin/pages by routes.txt on two
// loopback origins (127.0.0.1 and 127.0.0.2, same port), so that frames of the second origin are
// cross-origin to pages of the first, as NLM's Locator+ frames are to DOCLINE.
#include "Routes.h"

#include <httplib.h>

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifndef ZID_STANDIN_PAGES
#define ZID_STANDIN_PAGES "standin/pages"
#endif

namespace {

const char* const kHosts[2] = {"127.0.0.1", "127.0.0.2"};
constexpr const char* kHtml = "text/html; charset=utf-8";

// What the tests may ask the stand-in afterwards: the log-ons it received and every request.
class Journal {
public:
    void addLogin(const std::string& user, const std::string& password)
    {
        std::lock_guard lock(m_mutex);
        m_logins += user + '\t' + password + '\n';
    }
    void addRequest(const std::string& line)
    {
        std::lock_guard lock(m_mutex);
        m_requests += line + '\n';
    }
    std::string logins() const
    {
        std::lock_guard lock(m_mutex);
        return m_logins;
    }
    std::string requests() const
    {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }

private:
    mutable std::mutex m_mutex;
    std::string m_logins;
    std::string m_requests;
};

bool readFile(const std::filesystem::path& file, std::string& out)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// The raw target as the client sent it; the library decodes req.path, which the routes must not see.
std::string rawTarget(const httplib::Request& req)
{
    return req.target.empty() ? req.path : req.target;
}

void notFound(httplib::Response& res, const std::string& target)
{
    res.status = 404;
    std::string t;
    for (char c : target)  // echo the address without letting it become markup
        t += (c == '<' ? std::string("&lt;") : c == '&' ? std::string("&amp;") : std::string(1, c));
    res.set_content("<!DOCTYPE html><html><head><title>Not Found</title></head><body>"
                    "<h1>404 Not Found</h1><p>The stand-in has no page at " + t + "</p></body></html>",
                    kHtml);
}

void install(httplib::Server& srv, const std::vector<standin::Route>& routes,
             const std::filesystem::path& pages, const std::string& origin,
             const std::string& otherOrigin, Journal& journal)
{
    srv.set_logger([&journal](const httplib::Request& req, const httplib::Response&) {
        const std::string target = rawTarget(req);
        if (target.rfind("/standin/", 0) != 0)
            journal.addRequest(req.method + ' ' + target);
    });
    srv.Get("/standin/logins", [&journal](const httplib::Request&, httplib::Response& res) {
        res.set_content(journal.logins(), "text/plain; charset=utf-8");
    });
    srv.Get("/standin/requests", [&journal](const httplib::Request&, httplib::Response& res) {
        res.set_content(journal.requests(), "text/plain; charset=utf-8");
    });
    // Test hook: an empty page answered after ms milliseconds (at most 10 s), so that a page
    // that shows it is still loading meanwhile.
    srv.Get("/standin/slow", [](const httplib::Request& req, httplib::Response& res) {
        const int ms = std::clamp(std::atoi(req.get_param_value("ms").c_str()), 0, 10000);
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        res.set_header("Cache-Control", "no-store");
        res.set_content("<!DOCTYPE html><html><head><title>Slow</title></head><body></body></html>",
                        kHtml);
    });
    // The log-on form posts to the log-on page; DOCLINE answers with the home page.
    srv.Post("/docline/index.cfm", [&journal](const httplib::Request& req, httplib::Response& res) {
        journal.addLogin(req.get_param_value("userid"), req.get_param_value("mypassword"));
        res.status = 303;
        res.set_header("Location", "/docline/home/home.cfm");
    });
    srv.Get(".*", [&routes, pages, origin, otherOrigin](const httplib::Request& req,
                                                       httplib::Response& res) {
        const std::string target = rawTarget(req);
        const standin::Route* route = standin::findRoute(routes, target);
        std::string page;
        if (!route || !readFile(pages / route->file, page)) {
            notFound(res, target);
            return;
        }
        page = standin::substitute(std::move(page), "{{OTHER_ORIGIN}}", otherOrigin);
        page = standin::substitute(std::move(page), "{{ORIGIN}}", origin);
        res.set_header("Cache-Control", "no-store");
        res.set_content(page, kHtml);
    });
    srv.Post(".*", [](const httplib::Request& req, httplib::Response& res) {
        notFound(res, rawTarget(req));
    });
}

int usage(const char* argv0)
{
    std::cerr << "usage: " << argv0 << " [--port N] [--pages DIR]\n"
              << "  --port N    port of both origins (0: pick a free one; default 0)\n"
              << "  --pages DIR folder with routes.txt's pages (default " ZID_STANDIN_PAGES ")\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    int port = 0;
    std::filesystem::path pages = ZID_STANDIN_PAGES;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--port" && i + 1 < argc) {
            char* end = nullptr;
            const long p = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || p < 0 || p > 65535)
                return usage(argv[0]);
            port = static_cast<int>(p);
        } else if (arg == "--pages" && i + 1 < argc) {
            pages = argv[++i];
        } else {
            return usage(argv[0]);
        }
    }

    // The routing table lies beside the pages folder (standin/routes.txt, standin/pages/).
    pages = pages.lexically_normal();
    if (!pages.has_filename())  // "pages/" names the same folder as "pages"
        pages = pages.parent_path();
    std::vector<standin::Route> routes;
    try {
        routes = standin::loadRoutes((pages.parent_path() / "routes.txt").string());
    } catch (const std::exception& e) {
        std::cerr << "zid-standin: " << e.what() << '\n';
        return 1;
    }

    // Signals are taken by sigwait below; the server threads must not receive them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    Journal journal;
    std::unique_ptr<httplib::Server> servers[2];

    // With port 0 the first origin picks the port and the second takes the same number; if that is
    // taken on the second address, try again with another. A bound socket is listening already, so
    // clients that connect before the accept loops start just wait in the backlog.
    bool bound = false;
    for (int attempt = 0; attempt < 20 && !bound; ++attempt) {
        servers[0] = std::make_unique<httplib::Server>();
        servers[1] = std::make_unique<httplib::Server>();
        // The library's own options add SO_REUSEPORT, with which a second stand-in would share
        // the port unnoticed: keep only SO_REUSEADDR, so that a port in use refuses the bind.
        for (auto& server : servers)
            server->set_socket_options([](socket_t sock) {
                int yes = 1;
                setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
            });
        const int p = port == 0 ? servers[0]->bind_to_any_port(kHosts[0])
                                : (servers[0]->bind_to_port(kHosts[0], port) ? port : -1);
        if (p <= 0)
            break;
        if (servers[1]->bind_to_port(kHosts[1], p)) {
            port = p;
            bound = true;
        } else if (port != 0) {
            break;
        }
    }
    if (!bound) {
        std::cerr << "zid-standin: cannot listen on " << kHosts[0] << " and " << kHosts[1]
                  << (port ? " port " + std::to_string(port) : std::string()) << '\n';
        if (port)
            std::cerr << "zid-standin: the port is in use (another stand-in may be running);"
                         " choose another with ZID_STANDIN_PORT=<port> (scripts/run.sh) or"
                         " --port <port>\n";
        return 1;
    }

    const std::string origins[2] = {"http://" + std::string(kHosts[0]) + ':' + std::to_string(port),
                                    "http://" + std::string(kHosts[1]) + ':' + std::to_string(port)};
    for (int i = 0; i < 2; ++i)
        install(*servers[i], routes, pages, origins[i], origins[1 - i], journal);

    std::thread threads[2];
    for (int i = 0; i < 2; ++i)
        threads[i] = std::thread([&servers, i] { servers[i]->listen_after_bind(); });

    std::cout << "standin listening " << origins[0] << ' ' << origins[1] << std::endl;

    int sig = 0;
    sigwait(&signals, &sig);
    for (auto& s : servers)
        s->stop();
    // A worker that holds a browser's keep-alive connection only notices the stop when that
    // connection's idle timeout (seconds) ends; nothing is left to save, so leave at once and let
    // the system close the connections.
    for (auto& t : threads)
        t.detach();
    std::fflush(nullptr);
    std::_Exit(0);
}
