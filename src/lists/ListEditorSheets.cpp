// SPDX-License-Identifier: GPL-3.0-or-later

#include "ListEditorSheets.h"

namespace jv {

namespace {

// Keeps the two installed sheet callbacks in function-local statics. Each one starts out empty on
// first use, so a getter called before its setter hands back an empty std::function, which the
// caller must test before calling.
ListEditorSheets::Sheet &sortSheet()
{
    static ListEditorSheets::Sheet sheet;
    return sheet;
}

ListEditorSheets::Sheet &tagSheet()
{
    static ListEditorSheets::Sheet sheet;
    return sheet;
}

} // namespace

void ListEditorSheets::setCustomSortOrderSheet(Sheet sheet)
{
    sortSheet() = std::move(sheet);
}

void ListEditorSheets::setTagOrderSheet(Sheet sheet)
{
    tagSheet() = std::move(sheet);
}

const ListEditorSheets::Sheet &ListEditorSheets::customSortOrderSheet()
{
    return sortSheet();
}

const ListEditorSheets::Sheet &ListEditorSheets::tagOrderSheet()
{
    return tagSheet();
}

} // namespace jv
