#pragma once

#include <QStringList>
#include <cstdio>

namespace velorin::data {

// Whether a generator got `count` words, its own name first; when not, its
// usage line goes to stderr.
inline bool ArgumentCountIs(const QStringList &args, qsizetype count, const char *usage)
{
    if (args.size() == count)
        return true;
    std::fprintf(stderr, "usage: %s\n", usage);
    return false;
}

} // namespace velorin::data
