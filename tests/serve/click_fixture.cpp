// A gauge whose mouse table holds rows a click does not take, for showing
// that the live page's hover names only a row a click reaches: a drag-only
// row over the whole top half, listed first; a left-click row over the left
// half and a right-click row over the bottom right, listed after it.
#include "frame/element_list_routines.h"
#include "frame/gauge_records.h"
#include "frame/module_entry.h"
#include "frame/mouse_rows.h"

namespace {

extern GAUGEHDR clicks_gauge;

BOOL32 GAUGE_CALL taken(PIXPOINT*, FLAGS32) { return 1; }

FAILURE_RECORD no_failures[] = {{0, 0}};

// The background alone: 16 by 12 pixels.
ELEMENT_STATIC_IMAGE background = {
    {ELEMENT_KIND_STATIC_IMAGE, 100, {0, 0}, {0, 0}, &clicks_gauge, nullptr, no_failures, 0x1},
};
ELEMENT_HEADER* root[] = {&background.header};

MOUSERECT mouse_rows[] = {
    frame::mouse_parent({0, 0, 0, 0}, 0x10),                      // 0
    frame::mouse_child({0, 0, 16, 6}, 1, MOUSE_LEFTDRAG, taken),  // 1: drag steps only
    frame::mouse_child({0, 0, 8, 12}, 5, MOUSE_LEFTSINGLE, taken),     // 2
    frame::mouse_child({8, 6, 8, 6}, 6, MOUSE_RIGHTSINGLE, taken),     // 3
    frame::mouse_end_parent(),                                    // 4
    frame::mouse_end_table(),                                     // 5
};

constinit GAUGEHDR clicks_gauge = frame::gauge_header_700("Clicks", root, 16, mouse_rows);

}  // namespace

extern "C" {
constinit IMPORT_TABLE ImportTable = frame::unfilled_import_table();
constinit LINKAGE<1> Linkage = {frame::linkage_head(), {&clicks_gauge, nullptr}};
}

GAUGEHDR* const* frame::module_gauge_table() { return Linkage.gauge_table; }
