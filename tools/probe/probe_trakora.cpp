// marvik-probe trakora-read: the trackline plotter's read of one MGD77T or
// MAG88T file (chosen by its extension), headless.
//
//   trakora-read FILE
//
// Prints records=, bounds=T,B,L,R (the padded first view, micro-degrees),
// flags= (the parameter flags), surveys= and lines= (distinct identifiers)
// and one message= line per message the read gave (line breaks as \n). A
// refused file prints its message on standard error and exits 1.
#include "probe.h"

#include "formats/mgd77t/m77t_file.h"
#include "foundation/param_flags.h"
#include "foundation/prompts.h"
#include "foundation/strings.h"
#include "foundation/system.h"
#include "programs/trakora/engine/track_read.h"

namespace marvik::probe {

namespace {

class KeepMessages : public MessageOnlyPrompts {
public:
    KeepMessages() { set_prompts(this); }
    ~KeepMessages() override { set_prompts(nullptr); }
    MsgAnswer message(MsgKind, const std::string&, const std::string& text, MsgButtons) override
    {
        texts.push_back(text);
        return MsgAnswer::OK;
    }
    std::vector<std::string> texts;
};

std::string one_line(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') continue;
        out += text[i] == '\n' ? std::string("\\n") : std::string(1, text[i]);
    }
    return out;
}

int trakora_read(const Args& a)
{
    need(a, 1, "trakora-read FILE");
    trakora::TrakoraState st;
    st.primary.fileName = a[0];
    mgd77t::Form form;
    if (!mgd77t::recognise(extract_name(a[0]), form))
        throw ProbeRefused("Sorry, Only MGD77T (*.m77t) and MAG88T (*.m88t) data files at this time");
    st.primary.format = form == mgd77t::Form::Mgd77t ? dfM77T : dfM88T;
    KeepMessages messages;
    const bool ok = trakora::read_primary_data(st);
    if (!ok) {
        std::string all;
        for (const std::string& t : messages.texts) all += (all.empty() ? "" : "\n") + one_line(t);
        throw ProbeRefused(all.empty() ? std::string("The read failed") : all);
    }
    const Tlimits& b = st.dataLimits;
    out("records", record_count(st.primary.recs));
    out("bounds", std::to_string(b.top) + "," + std::to_string(b.bottom) + "," + std::to_string(b.left) + "," +
                      std::to_string(b.right));
    out("flags", param_flags_text(st.primary.paramFlags));
    out("surveys", st.surveyIdList.count());
    out("lines", st.lineIdList.count());
    for (const std::string& t : messages.texts) out("message", one_line(t));
    return 0;
}

Register reg("trakora-read", "trakora-read FILE", trakora_read);

}  // namespace

}  // namespace marvik::probe
