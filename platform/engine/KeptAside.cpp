/*
 * Picks unused, time-stamped names beside a file and renames the file to one, reporting failure
 * through an error code.
 */
#include "platform/engine/KeptAside.h"

#include <fmt/format.h>

#include "platform/engine/DateTime.h"

namespace engine {

std::string UtcFileStamp() {
    const DateTime now = DateTime::UtcNow();
    // Fixed-width fields, largest unit first, make names sort by time.
    return fmt::format("{:04}{:02}{:02}T{:02}{:02}{:02}Z", now.Year(), now.Month(), now.Day(), now.Hour(), now.Minute(),
                       now.Second());
}

std::string AsidePath(const std::filesystem::path& file, std::string_view what) {
    const std::string stamp = UtcFileStamp();
    std::string aside = fmt::format("{}.{}-{}", file.string(), what, stamp);
    std::error_code ec;
    // A failed existence check counts as not existing, which ends the search.
    for (int n = 1; std::filesystem::exists(aside, ec); ++n)
        aside = fmt::format("{}.{}-{}-{}", file.string(), what, stamp, n);
    return aside;
}

std::string MoveAside(const std::filesystem::path& file, std::error_code& error) {
    const std::string aside = AsidePath(file);
    std::filesystem::rename(file, aside, error);
    // An empty name marks a failed rename.
    return error ? std::string() : aside;
}

}  // namespace engine
