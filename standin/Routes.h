#pragma once
// The stand-in's routing table (routes.txt): which page file answers which address.
// Header-only and free of Qt, so the server and the test fixture loader share one reading of it.
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace standin {

struct Route {
    std::string path;         // compared whole, with case
    std::string queryPrefix;  // the raw query must start with it; empty matches any query
    std::string file;         // relative to the pages folder
};

// Reads a routing table. Throws std::runtime_error naming the file and line when a line is malformed
// or the file cannot be read.
inline std::vector<Route> loadRoutes(const std::string& routesFile)
{
    std::ifstream in(routesFile, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read routing table " + routesFile);
    std::vector<Route> routes;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line.front() == '#')
            continue;
        const auto tab = line.find('\t');
        if (tab == std::string::npos || tab == 0 || tab + 1 == line.size()
            || line.find('\t', tab + 1) != std::string::npos)
            throw std::runtime_error(routesFile + ":" + std::to_string(lineNo)
                                     + ": expected <path>[?<query prefix>]<TAB><file>");
        const std::string key = line.substr(0, tab);
        Route r;
        const auto q = key.find('?');
        r.path = key.substr(0, q);
        if (q != std::string::npos)
            r.queryPrefix = key.substr(q + 1);
        r.file = line.substr(tab + 1);
        if (r.path.empty() || r.path.front() != '/' || r.file.find("..") != std::string::npos
            || r.file.front() == '/')
            throw std::runtime_error(routesFile + ":" + std::to_string(lineNo)
                                     + ": path must start with '/' and file must stay inside the pages folder");
        routes.push_back(std::move(r));
    }
    return routes;
}

// The first route for a request path and raw query (without '?'), or nullptr.
inline const Route* findRoute(const std::vector<Route>& routes, std::string_view path,
                              std::string_view query)
{
    for (const Route& r : routes)
        if (path == r.path && query.substr(0, r.queryPrefix.size()) == r.queryPrefix)
            return &r;
    return nullptr;
}

// Same, for a request target "path?query".
inline const Route* findRoute(const std::vector<Route>& routes, std::string_view target)
{
    const auto q = target.find('?');
    if (q == std::string_view::npos)
        return findRoute(routes, target, {});
    return findRoute(routes, target.substr(0, q), target.substr(q + 1));
}

// Replaces every occurrence of a placeholder ("{{ORIGIN}}", "{{OTHER_ORIGIN}}") in a page.
inline std::string substitute(std::string page, std::string_view placeholder, std::string_view value)
{
    for (auto at = page.find(placeholder); at != std::string::npos;
         at = page.find(placeholder, at + value.size()))
        page.replace(at, placeholder.size(), value);
    return page;
}

}  // namespace standin
