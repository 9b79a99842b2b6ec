#pragma once
// The CT-e schema package, downloaded into its folder when the folder is
// missing: the file checked against the SHA-256 the program holds, replaced
// atomically, and every entry extracted below the folder (an entry that
// would leave it is refused).
#include <filesystem>
#include <string>

namespace quinvo::net {
class HttpClient;
}

namespace quinvo::purchases {

// Empty when the schemas are in place (already, or now); otherwise the
// message for the user, the folder left as it was found. The package must
// carry the digest that DigestosEsperados lists for "SchemasCTe.zip" (none
// listed: refused, nothing asked) and come over HTTPS (plain HTTP only with
// PermiteHTTPRepositorio "S"); a folder reached through a link is refused.
std::string BaixarSchemasCTe(net::HttpClient& http, const std::string& url, const std::filesystem::path& pasta);

}  // namespace quinvo::purchases
