// The user's data folder: the data folder as start-up and the configuration (DATADIR) set it, which
// the files opened and saved do not move (data_dir follows them, remember_data_dir in path_util.h).
// The shift searches keep the user's tables and their reports there.
#pragma once

#include <string>

// The folder set (null or empty: none, so that user_data_dir gives data_dir).
void set_user_data_dir(const char* folder);
// The user's data folder; data_dir while none was set.
std::string user_data_dir();
