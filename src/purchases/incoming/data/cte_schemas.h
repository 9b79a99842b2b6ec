#pragma once
// The CT-e schema package, downloaded into its folder when the folder is
// missing: the file checked against its expected SHA-256, replaced
// atomically, and every entry extracted below the folder (an entry that
// would leave it is refused).
#include <filesystem>
#include <string>

namespace quinvo::net {
class HttpClient;
}

namespace quinvo::purchases {

// Empty when the schemas are in place (already, or now); otherwise the
// message for the user, the folder left as it was found.
std::string BaixarSchemasCTe(net::HttpClient& http, const std::string& url, const std::filesystem::path& pasta,
                             const std::string& sha256);

}  // namespace quinvo::purchases
