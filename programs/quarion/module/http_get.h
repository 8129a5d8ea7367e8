// Quarion's downloads from http(s) addresses, through Qt Network. Qt Network
// brings ten libraries (Kerberos among them) that took a tenth of Quarion's
// start, for a download the user may never ask for: so this is a module of
// its own beside the program, opened at the first download
// (network_fetcher.cpp), and the program links neither it nor Qt Network.
#pragma once

#include <QByteArray>

#include <string>

// The module's entry, looked up by this name.
#define MARVIK_HTTP_GET_ENTRY "marvik_http_get"

// Fetches `url` into `body`, following redirects that are no less safe,
// waiting at most `timeoutMs`; needs a Qt application object for its event
// loop. False with `why` when no answer came in time, the server answered
// with an error, or the body came shorter than the server said it is.
extern "C" bool marvik_http_get(const char* url, int timeoutMs, QByteArray* body, std::string* why);
