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

extern "C" bool marvik_http_get(const char* url, int stallMs, QByteArray* body, std::string* why,
                                MarvikHttpProgress progress, void* context)
{
    QNetworkAccessManager net;
    QNetworkRequest request(QUrl(QString::fromUtf8(url)));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = net.get(request);
    QEventLoop loop;
    // The limit is on silence, not on the whole transfer: every byte that
    // comes starts the wait again.
    QTimer stall;
    stall.setSingleShot(true);
    QObject::connect(&stall, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &stall, [&] { stall.start(stallMs); });
    QObject::connect(reply, &QNetworkReply::downloadProgress, &stall, [&](qint64 received, qint64 total) {
        stall.start(stallMs);
        if (progress) progress(context, received, total);
    });
    stall.start(stallMs);
    loop.exec();
    why->clear();
    if (!reply->isFinished()) {
        reply->abort();
        *why = "no byte came for " + seconds_text(stallMs);
    } else if (reply->error() != QNetworkReply::NoError) {
        *why = reply->errorString().toStdString();
    } else {
        *body = reply->readAll();
        // A body cut short is no file: the server said how long it is.
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() != body->size())
            *why = "only " + std::to_string(body->size()) + " of " + std::to_string(length.toLongLong()) +
                   " bytes came";
    }
    reply->deleteLater();
    return why->empty();
}
