// Quarion's downloads from http(s) addresses, through Qt Network. Qt Network
// brings ten libraries (Kerberos among them) that took a tenth of Quarion's
// start, for a download the user may never ask for: so this is a module of
// its own beside the program, opened at the first download
// (network_fetcher.cpp), and the program links neither it nor Qt Network.
#pragma once

#include <string>

// The module's entry, looked up by this name.
#define MARVIK_HTTP_GET_ENTRY "marvik_http_get"

// Told as the body comes: the bytes so far and the whole (-1 when the server
// did not say); false stops the transfer (the user cancelled).
using MarvikHttpProgress = bool (*)(void* context, long long received, long long total);
// Takes the next `size` bytes of the body as they arrive; false when they
// could not be kept (the transfer then stops).
using MarvikHttpSink = bool (*)(void* context, const char* data, long long size);

// Fetches `url`, handing its body to `sink` piece by piece as it arrives
// (a body is never held whole: archives hold files of gigabytes), following
// redirects that are no less safe; needs a Qt application object for its
// event loop. A transfer runs as long as bytes keep coming: it fails only
// when no byte came for `stallMs` (a slow link still gets its file).
// `progress` (may be null) is told with `context` as bytes arrive. False
// with `why` when the server fell silent, answered with an error, the body
// came shorter than the server said it is, the sink refused a piece, or
// `progress` stopped the transfer.
extern "C" bool marvik_http_get(const char* url, int stallMs, MarvikHttpSink sink, void* sinkContext, std::string* why,
                                MarvikHttpProgress progress, void* context);
