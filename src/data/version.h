// The program's version: its built-in date, read as the number yyyymmdd. The command log's head
// line and the binary header writers record it.
#pragma once

// 20100128.
int get_version_number();
