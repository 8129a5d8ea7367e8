// A prompt service for tests: records every message, beep, query and chooser
// call, and answers from queues the test fills (default: the cancelling
// answer), so no test ever opens a modal box.
#pragma once

#include "foundation/prompts.h"

#include <deque>
#include <string>
#include <vector>

namespace marvik::test {

struct RecordedMessage {
    MsgKind kind;
    std::string caption;
    std::string text;
    MsgButtons buttons;
    MsgAnswer enterAnswer = MsgAnswer::OK;  // the answer Enter gives
};

class RecordingPrompts : public PromptService {
public:
    RecordingPrompts() { set_prompts(this); }
    ~RecordingPrompts() override { set_prompts(nullptr); }

    MsgAnswer message(MsgKind kind, const std::string& caption, const std::string& text, MsgButtons buttons) override;
    MsgAnswer message(MsgKind kind, const std::string& caption, const std::string& text, MsgButtons buttons,
                      MsgAnswer enterAnswer) override;
    void beep() override { ++beeps; }
    bool input_query(const std::string& caption, const std::string& prompt, std::string& value) override;
    std::string choose_open_file(const FileChoice& choice) override;
    std::vector<std::string> choose_open_files(const FileChoice& choice) override;
    std::string choose_save_file(const FileChoice& choice) override;
    std::string choose_folder(const std::string& caption, const std::string& start) override;

    // Texts of all messages so far, and whether one contains `part`.
    bool said(const std::string& part) const;
    // How many messages had exactly `text`.
    int times_said(const std::string& text) const;
    std::string last_text() const { return messages.empty() ? std::string() : messages.back().text; }

    std::vector<RecordedMessage> messages;
    int beeps = 0;
    std::deque<MsgAnswer> answers;           // for questions
    bool pressEnter = false;                 // questions with no queued answer take their Enter answer
    std::deque<std::string> queryAnswers;    // input queries: the text entered (keepDefault: OK as offered)
    std::vector<std::string> queryDefaults;  // input queries: the text each one offered
    static constexpr const char* keepDefault = "\x01(as offered)";
    std::deque<std::string> fileAnswers;  // open/save/folder choosers; several files split by '\n'
    std::vector<FileChoice> fileRequests;
};

}  // namespace marvik::test
