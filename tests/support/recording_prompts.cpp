/*
 * Answers prompts from queues the test fills and records each request before answering it, so a
 * request is on record even when no answer was queued. Answers are taken from the front, one per
 * question or chooser call. Messages and input queries share one list, so said() and times_said()
 * search the prompts of queries too.
 */
#include "recording_prompts.h"

namespace marvik::test {

MsgAnswer RecordingPrompts::message(MsgKind kind, const std::string& caption, const std::string& text,
                                    MsgButtons buttons)
{
    // Goes through the virtual five-argument form, so a class that overrides that one handles
    // both, and the message is recorded once.
    return message(kind, caption, text, buttons, usual_enter_answer(buttons));
}

MsgAnswer RecordingPrompts::message(MsgKind kind, const std::string& caption, const std::string& text,
                                    MsgButtons buttons, MsgAnswer enterAnswer)
{
    messages.push_back({kind, caption, text, buttons, enterAnswer});
    // A plain OK box returns before the queue is touched, so notices between questions do not use
    // up queued answers.
    if (buttons == MsgButtons::OK) return MsgAnswer::OK;
    if (!answers.empty()) {
        MsgAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
    if (pressEnter) return enterAnswer;
    return buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Cancel;
}

bool RecordingPrompts::input_query(const std::string& caption, const std::string& prompt, std::string& value)
{
    messages.push_back({MsgKind::Plain, caption, prompt, MsgButtons::OKCancel});
    queryDefaults.push_back(value);
    // An empty queue means Cancel: `value` keeps what it held.
    if (queryAnswers.empty()) return false;
    if (queryAnswers.front() != keepDefault) value = queryAnswers.front();
    queryAnswers.pop_front();
    return true;
}

static std::string next_of(std::deque<std::string>& q)
{
    if (q.empty()) return {};
    std::string s = q.front();
    q.pop_front();
    return s;
}

std::string RecordingPrompts::choose_open_file(const FileChoice& c)
{
    fileRequests.push_back(c);
    return next_of(fileAnswers);
}

std::vector<std::string> RecordingPrompts::choose_open_files(const FileChoice& c)
{
    fileRequests.push_back(c);
    std::string s = next_of(fileAnswers);
    std::vector<std::string> files;
    // "a\nb" gives "a" and "b". A line end after the last name adds no empty name, and an empty
    // answer gives no files.
    for (std::size_t from = 0; from < s.size();) {
        std::size_t to = s.find('\n', from);
        if (to == std::string::npos) to = s.size();
        files.push_back(s.substr(from, to - from));
        from = to + 1;
    }
    return files;
}

std::string RecordingPrompts::choose_save_file(const FileChoice& c)
{
    fileRequests.push_back(c);
    return next_of(fileAnswers);
}

std::string RecordingPrompts::choose_folder(const std::string& caption, const std::string& start)
{
    fileRequests.push_back(FileChoice{caption, start, {}, {}, false});
    return next_of(fileAnswers);
}

bool RecordingPrompts::said(const std::string& part) const
{
    for (const auto& m : messages)
        if (m.text.find(part) != std::string::npos) return true;
    return false;
}

int RecordingPrompts::times_said(const std::string& text) const
{
    int n = 0;
    for (const auto& m : messages)
        if (m.text == text) ++n;
    return n;
}

}  // namespace marvik::test
