// Entries of the import and exchange formats that the rest of the program calls before they are
// built. Each action says "<feature> is not available yet" (not_available_yet) and fails. The
// module that builds an entry deletes it here.
#pragma once
