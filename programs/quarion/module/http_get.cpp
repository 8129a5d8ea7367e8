#include "programs/quarion/module/http_get.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUrl>

extern "C" bool marvik_http_get(const char* url, int timeoutMs, QByteArray* body, std::string* why)
{
    QNetworkAccessManager net;
    QNetworkRequest request(QUrl(QString::fromUtf8(url)));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = net.get(request);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    loop.exec();
    why->clear();
    if (!reply->isFinished()) {
        reply->abort();
        *why = "no answer in " + std::to_string(timeoutMs / 1000) + " s";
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
