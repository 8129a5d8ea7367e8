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

bool tell_progress(void* context, long long received, long long total)
{
    const auto* c = static_cast<ProgressContext*>(context);
    return !c->fetcher->progress || c->fetcher->progress(*c->filename, received, total);
}

// The staged file a body goes into as it arrives, with the reason of a
// piece it could not keep.
struct Sink {
    TempOutput* out;
    std::string why;
};

bool keep_piece(void* context, const char* data, long long size)
{
    auto* s = static_cast<Sink*>(context);
    try {
        s->out->write(data, static_cast<std::size_t>(size));
        return true;
    } catch (const std::exception& e) {
        s->why = message_of(e);
        return false;
    }
}

// A local file's bytes into the staged file, a block at a time, telling
// the progress as a transfer does.
bool copy_local(const QString& path, TempOutput& out, std::string& why, ProgressContext& context)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        why = f.errorString().toStdString();
        return false;
    }
    char block[1 << 16];
    long long copied = 0;
    for (qint64 n; (n = f.read(block, sizeof block)) != 0;) {
        if (n < 0) {
            why = f.errorString().toStdString();
            return false;
        }
        out.write(block, static_cast<std::size_t>(n));
        copied += n;
        if (!tell_progress(&context, copied, f.size())) {
            why = "the transfer was cancelled";
            return false;
        }
    }
    return true;
}

}  // namespace

bool NetworkFetcher::download_url_file(const std::string& url, const std::string& filename, const BodyCheck& check,
                                       std::string& why)
{
    const QUrl u(QString::fromStdString(url));
    try {
        // The body goes to a file beside the target as it comes, so a file
        // of any size takes no more memory than a piece of it; the target
        // takes its name only when the whole body came and passed the check.
        TempOutput out;
        if (!out.create(filename, why)) return false;
        ProgressContext context{this, &filename};
        if (u.isLocalFile()) {
            if (!copy_local(u.toLocalFile(), out, why, context)) return false;
        } else {
            using Get = decltype(&marvik_http_get);
            static Get get = nullptr;
            if (!get) get = reinterpret_cast<Get>(program_module_entry(MARVIK_NETWORK_MODULE, MARVIK_HTTP_GET_ENTRY));
            Sink sink{&out, {}};
            if (!get(url.c_str(), stallMs_, keep_piece, &sink, &why, tell_progress, &context)) {
                if (!sink.why.empty()) why = sink.why;
                return false;
            }
        }
        out.finish();
        if (check) {
            why = check(out.temp_path());
            if (!why.empty()) return false;
        }
        return out.commit(true, why);
    } catch (const std::exception& e) {
        why = message_of(e);
        return false;
    }
}

}  // namespace marvik::quarion
