#pragma once

#include <QString>

namespace velorin::website {

// Markup from outside (a callbook biography, the site's spot comments)
// made fit for a local page: read as HTML is read (attributes after a "/",
// unquoted values, comments), then written anew with only the elements and
// attributes of an allow-list; no scripts, styles, frames, forms, meta or
// handler attributes. Links may go to http(s) addresses and the page's own
// files, pictures only to the page's own files. Elements left open are
// closed at its end, so it cannot swallow the rest of the page.
QString SafeHtml(const QString &html);

// An address from outside (a callbook picture or home page) as an http or
// https address, percent-encoded so that no quote ends the attribute it
// goes into; empty for any other scheme.
QString SafeWebUrl(const QString &url);

} // namespace velorin::website
