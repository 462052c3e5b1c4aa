#pragma once
// A pop-up opened by a business window (a record editor, a list behind a
// row) acts with its opener's rights: its buttons follow them and its own
// actions (print, verify, and saving into its own queries) are checked
// against them as the opener's are.

namespace Orb {

class TOrbBaseForm;

void GiveOpenerRights(TOrbBaseForm *popup, const TOrbBaseForm *opener);

} // namespace Orb
