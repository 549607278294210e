// The platform's HTTP client: libcurl's multi interface natively (driven by Poll from the
// frame loop, never waiting), the browser's fetch on the web.
#pragma once
#include <memory>
#include <string>

#include "engine/Http.h"

// Nothing, with the reason in `error`, when the platform cannot make requests.
std::unique_ptr<IHttpClient> OpenHttpClient(std::string& error);
