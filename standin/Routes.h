#pragma once
// The stand-in's routing table (routes.txt): which page file answers which address.
// Header-only and free of Qt, so the server and the test fixture loader share one reading of it:
// a page the fixtures find is a page the stand-in serves.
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

// The text without the blanks around it: blanks around a field are invisible in the file and
// never part of an address or a file name.
inline std::string trimBlanks(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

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
        line = trimBlanks(line);
        if (line.empty() || line.front() == '#')
            continue;
        const auto tab = line.find('\t');
        const std::string key = trimBlanks(line.substr(0, tab));
        const std::string file = tab == std::string::npos ? std::string()
                                                          : trimBlanks(line.substr(tab + 1));
        if (tab == std::string::npos || key.empty() || file.empty()
            || file.find('\t') != std::string::npos)
            throw std::runtime_error(routesFile + ":" + std::to_string(lineNo)
                                     + ": expected <path>[?<query prefix>]<TAB><file>");
        Route r;
        const auto q = key.find('?');
        r.path = key.substr(0, q);
        if (q != std::string::npos)
            r.queryPrefix = key.substr(q + 1);
        r.file = file;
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
