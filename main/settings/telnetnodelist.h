#pragma once

#include "main/spots/cluster/telnetnodes.h"

#include <QString>

namespace velorin::settings {

// The stored node list "TelnetURL" in its complete form: four records
// "host|port@name^", then the login prompts, logins, password prompts and
// passwords, each group behind its two-letter marker. Values are trimmed.
QString BuildTelnetNodeList(const cluster::TelnetNodeTable &nodes);

// The first value that the stored form cannot hold (a delimiter inside it),
// as "<node> <field>" ("2 PWD Prompt"), or empty when every value fits.
QString TelnetNodeValueProblem(const cluster::TelnetNodeTable &nodes);

// The first row with a name but no URL, or a URL but no name: its message
// (and, in `row`, its index), or empty when every row is whole or empty.
QString TelnetNodeRowProblem(const cluster::TelnetNodeTable &nodes, int *row = nullptr);

} // namespace velorin::settings
