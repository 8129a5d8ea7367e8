#include "programs/quarion/engine/network_fetcher.h"

#include "foundation/program_module.h"
#include "foundation/temp_output.h"
#include "programs/quarion/module/http_get.h"

#include <QFile>
#include <QUrl>

namespace marvik::quarion {

namespace {

struct ProgressContext {
    const UrlFetcher* fetcher;
    const std::string* filename;
};

void tell_progress(void* context, long long received, long long total)
{
    const auto* c = static_cast<ProgressContext*>(context);
    if (c->fetcher->progress) c->fetcher->progress(*c->filename, received, total);
}

}  // namespace

bool NetworkFetcher::download_url_file(const std::string& url, const std::string& filename, const BodyCheck& check,
                                       std::string& why)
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
        using Get = decltype(&marvik_http_get);
        static Get get = nullptr;
        try {
            if (!get) get = reinterpret_cast<Get>(program_module_entry(MARVIK_NETWORK_MODULE, MARVIK_HTTP_GET_ENTRY));
        } catch (const std::exception& e) {
            why = message_of(e);
            return false;
        }
        ProgressContext context{this, &filename};
        if (!get(url.c_str(), stallMs_, &data, &why, tell_progress, &context)) return false;
    }
    if (check) {
        why = check(std::string_view(data.constData(), static_cast<std::size_t>(data.size())));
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
