/*
 * Fetches one address into one file. A file address is read from disk; any other goes through Qt
 * Network while a local event loop waits for the reply or the timer. Both ways hold the whole body
 * in memory before a TempOutput is created, so a failed fetch never gets as far as the target.
 */
#include "programs/quarion/network_fetcher.h"

#include "foundation/temp_output.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUrl>

namespace marvik::quarion {

bool NetworkFetcher::download_url_file(const std::string& url, const std::string& filename, std::string& why)
{
    const QUrl u(QString::fromStdString(url));
    QByteArray data;
    if (u.isLocalFile()) {
        QFile f(u.toLocalFile());
        if (!f.open(QIODevice::ReadOnly)) {
            why = f.errorString().toStdString();
            return false;
        }
        data = f.readAll();
    } else {
        QNetworkAccessManager net;
        QNetworkRequest request(u);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        QNetworkReply* reply = net.get(request);
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // Started once and not again as bytes come, so the limit is on the whole transfer: with
        // the default 60000 a body still arriving after 60 s is given up.
        timer.start(timeoutMs_);
        loop.exec();
        if (!reply->isFinished()) {
            reply->abort();
            why = "no answer in " + std::to_string(timeoutMs_ / 1000) + " s";
        } else if (reply->error() != QNetworkReply::NoError) {
            why = reply->errorString().toStdString();
        } else {
            data = reply->readAll();
            // A body cut short is no file: the server said how long it is.
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            // With 1000 bytes announced and 600 read the body is refused; when the server gave no
            // length, what came is taken.
            if (length.isValid() && length.toLongLong() != data.size())
                why = "only " + std::to_string(data.size()) + " of " + std::to_string(length.toLongLong()) +
                      " bytes came";
        }
        reply->deleteLater();
        // why doubles as this branch's mark of failure, so it has to come in empty.
        if (!why.empty()) return false;
    }
    try {
        TempOutput out;
        if (!out.create(filename, why)) return false;
        out.write(data.constData(), static_cast<std::size_t>(data.size()));
        out.finish();
        return out.commit(true, why);
    } catch (const std::exception& e) {
        why = message_of(e);
        return false;
    }
}

}  // namespace marvik::quarion
