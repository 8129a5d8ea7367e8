#include "programs/quarion/module/http_get.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUrl>

namespace {

std::string seconds_text(int ms)
{
    if (ms % 1000 == 0) return std::to_string(ms / 1000) + " s";
    std::string s = std::to_string(ms / 1000) + "." + std::to_string(1000 + ms % 1000).substr(1);
    while (s.back() == '0') s.pop_back();
    return s + " s";
}

}  // namespace

extern "C" bool marvik_http_get(const char* url, int stallMs, MarvikHttpSink sink, void* sinkContext, std::string* why,
                                MarvikHttpProgress progress, void* context)
{
    QNetworkAccessManager net;
    QNetworkRequest request(QUrl(QString::fromUtf8(url)));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = net.get(request);
    // Qt keeps no more than this of the body before it is taken.
    reply->setReadBufferSize(qint64(1) << 20);
    QEventLoop loop;
    long long kept = 0;
    bool refused = false, stopped = false;
    // What has come goes to the sink at once (an error's page too, which
    // the caller throws away with the failure).
    const auto take = [&] {
        if (refused) return;
        char piece[1 << 16];
        for (qint64 n; (n = reply->read(piece, sizeof piece)) > 0;) {
            if (!sink(sinkContext, piece, n)) {
                refused = true;
                reply->abort();
                loop.quit();
                return;
            }
            kept += n;
        }
    };
    // The limit is on silence, not on the whole transfer: every byte that
    // comes starts the wait again.
    QTimer stall;
    stall.setSingleShot(true);
    QObject::connect(&stall, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, take);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &stall, [&] { stall.start(stallMs); });
    QObject::connect(reply, &QNetworkReply::downloadProgress, &stall, [&](qint64 received, qint64 total) {
        stall.start(stallMs);
        if (stopped || !progress || progress(context, received, total)) return;
        stopped = true;
        reply->abort();
        loop.quit();
    });
    stall.start(stallMs);
    loop.exec();
    why->clear();
    if (stopped) {
        *why = "the transfer was cancelled";
    } else if (refused) {
        *why = "the file could not be written";
    } else if (!reply->isFinished()) {
        reply->abort();
        *why = "no byte came for " + seconds_text(stallMs);
    } else if (reply->error() != QNetworkReply::NoError) {
        *why = reply->errorString().toStdString();
    } else {
        take();
        // A body cut short is no file: the server said how long it is.
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (refused) *why = "the file could not be written";
        else if (length.isValid() && length.toLongLong() != kept)
            *why = "only " + std::to_string(kept) + " of " + std::to_string(length.toLongLong()) + " bytes came";
    }
    reply->deleteLater();
    return why->empty();
}
