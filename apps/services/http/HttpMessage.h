#pragma once
// One HTTP request as the services see it, and the reply they give.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace services {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  // As sent ("GET", "POST", ...).
  std::string method;
  // Percent-decoded, without the query.
  std::string path;
  HttpHeaders headers;
  std::string body;
  std::string remoteAddress;

  // The value of the first header called `name` (in any case), or none.
  std::optional<std::string> header(std::string_view name) const;
};

struct HttpReply {
  int status = 200;
  // JSON, or empty for no body.
  std::string body;
  // Headers beyond the content type and length (Retry-After, say).
  HttpHeaders headers;
};

// Decodes %XX escapes; a malformed escape stays as it is.
std::string PercentDecode(std::string_view text);

}  // namespace services
