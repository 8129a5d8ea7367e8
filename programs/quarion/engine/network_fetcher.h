// The network layer of Quarion's downloads: http(s) and file addresses
// fetched through Qt, each written to a temporary file that replaces the
// target only when the whole body came and holds what the target's name
// claims.
#pragma once

#include "programs/quarion/engine/download.h"

namespace marvik::quarion {

class NetworkFetcher : public UrlFetcher {
public:
    // A transfer fails when no byte came for `stallMs`; one that keeps
    // moving runs to its end however long it takes.
    explicit NetworkFetcher(int stallMs = 60000) : stallMs_(stallMs) {}
    // Needs a Qt application object for its event loop.
    bool download_url_file(const std::string& url, const std::string& filename, const BodyCheck& check,
                           std::string& why) override;

private:
    int stallMs_;
};

}  // namespace marvik::quarion
