/*
 * Supplies the scripted side of a conversion run: prompts that answer themselves, a runner that
 * starts Proceed and searches its message list, and builders for common scripts. A test hands a
 * script to a ChainRun and calls go, which sets the picked files and queues the output name before
 * starting the run. Afterwards the test reads the recorded requests, boxes and lines.
 */
#include "convira_fixture.h"

#include "foundation/textio.h"

namespace marvik::convira::test {

std::vector<std::string> lines_of(const std::string& text) { return split_lines(text); }

MsgAnswer RunPrompts::message(MsgKind kind, const std::string& caption, const std::string& text, MsgButtons buttons)
{
    // While `answers` holds something, or for a plain OK box, the base class replies; the defaults
    // below serve a question only once `answers` is empty.
    if (!answers.empty() || buttons == MsgButtons::OK) return RecordingPrompts::message(kind, caption, text, buttons);
    messages.push_back({kind, caption, text, buttons});
    return kind == MsgKind::Error ? MsgAnswer::Cancel : MsgAnswer::OK;
}

std::vector<std::string> RunPrompts::choose_open_files(const FileChoice& choice)
{
    fileRequests.push_back(choice);
    return inputs;
}

std::vector<std::string> RunPrompts::errors() const
{
    std::vector<std::string> e;
    for (const auto& m : messages)
        if (m.kind == MsgKind::Error) e.push_back(m.text);
    return e;
}

void ChainRun::go(std::vector<std::string> inputs, const std::string& output)
{
    prompts.inputs = std::move(inputs);
    // An empty name queues no answer for the save dialog.
    if (!output.empty()) prompts.fileAnswers.push_back(output);
    run.proceed();
}

bool ChainRun::said(const std::string& part) const
{
    for (const std::string& l : ui.lines)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

std::string ChainRun::listed() const
{
    std::string s;
    for (const std::string& l : ui.lines) s += l + "\n";
    return s;
}

Script plain(TdataFormat in, TdataFormat out)
{
    Script s;
    s.inFormat = in;
    s.outFormat = out;
    return s;
}

Script from_xyz(int variant, TdataType param, TdataFormat out, TdataUnits units, int sign)
{
    Script s = plain(dfXYZ, out);
    s.inXyz = variant;
    s.inParam = param;
    s.inUnits = units;
    s.inDepthSign = sign;
    return s;
}

Script to_xyz(TdataFormat in, int variant, TdataType param, TdataUnits units, int sign)
{
    Script s = plain(in, dfXYZ);
    s.outXyz = variant;
    s.outParam = param;
    s.outUnits = units;
    s.outDepthSign = sign;
    return s;
}

}  // namespace marvik::convira::test
