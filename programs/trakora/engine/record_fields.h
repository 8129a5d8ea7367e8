// The record editors' engine: a record shown as the texts of the editor's
// fields, the fields read back into a record with their checks, and the four
// editor actions (delete, undelete, accept, revert) on the primary records.
// The MGD77T and MAG88T editors share it; `mag88` chooses the fields.
#pragma once

#include "foundation/records.h"
#include "programs/trakora/engine/trakora_state.h"

#include <cstdint>
#include <string>

namespace marvik::trakora {

struct EditorFields {
    std::string recNum, survId, date, time, lat, lon;
    // MGD77T only.
    std::string uncDepth, corrDepth, gravObs, freeAir, bathQual, gravQual;
    // Both.
    std::string totField1, totField2, resField, diurnal;
    // MAG88T only.
    std::string declination, inclination, horizontal, xNorth, yEast, zVert;
    std::string lineId, pointId, navQual, magQual;
};

// "YYYY/MM/DD"; empty for no date.
std::string date_text(std::int32_t date);
// MGD77T "HH:MM.mmmm" and MAG88T "HH:MM:SS.ss"; empty for no time.
std::string time77_text(std::int32_t time);
std::string time88_text(std::int32_t time);

EditorFields fill_components(const TplotData7788& r, bool mag88);
// Reads the fields over `rec` (its other fields kept). Raises MyException
// with the first field's error; `rec` is then unchanged. With `shown` (the
// texts the editor showed for `rec`), a field whose text is unchanged keeps
// the record's value unread.
void fetch_components(const EditorFields& f, TplotData7788& rec, bool mag88, const EditorFields* shown = nullptr);

// The record an editor shows and what it needs for its actions.
struct EditorSession {
    TplotData7788 current;      // as it stands in the editor
    TplotData7788 original;     // before its first edit
    TplotData7788 before;       // before the last action
    std::int32_t recIndex = 0;  // its 0-based place in its store
    bool reference = false;
};

// Fills a session for primary record `i` (a place; its original from the edit
// buffer when it is edited); raises when an edited record has no entry.
EditorSession session_for_primary(const TrakoraState& st, std::int32_t i);
EditorSession session_for_reference(const TrakoraState& st, std::int32_t i);
// The session for record `i` of the reference or the primary data.
EditorSession session_for(const TrakoraState& st, std::int32_t i, bool reference);
// The record an editor shows, as it now lies on the map; nullptr for a
// reference record while the reference is hidden (the editor then hides).
const TplotValues7788* editor_record(const TrakoraState& st, const EditorSession& s);

void editor_delete(TrakoraState& st, EditorSession& s);
void editor_undelete(TrakoraState& st, EditorSession& s);
// Reads the fields; false (nothing changed) when they do not read, with the
// message in `error`.
bool editor_accept(TrakoraState& st, EditorSession& s, const EditorFields& f, bool mag88, std::string& error);
void editor_revert(TrakoraState& st, EditorSession& s);

}  // namespace marvik::trakora
