// The network layer of Quarion's downloads: http(s) and file addresses
// fetched through Qt, each written to a temporary file that replaces the
// target only when the whole body came.
#pragma once

#include "programs/quarion/download.h"

namespace marvik::quarion {

class NetworkFetcher : public UrlFetcher {
public:
    explicit NetworkFetcher(int timeoutMs = 60000) : timeoutMs_(timeoutMs) {}
    // Needs a Qt application object for its event loop.
    bool download_url_file(const std::string& url, const std::string& filename, std::string& why) override;

private:
    int timeoutMs_;
};

}  // namespace marvik::quarion
