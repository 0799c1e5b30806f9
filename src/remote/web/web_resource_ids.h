// The resources of the web root, by the ids that the program file carries them under.
#pragma once

#define IDR_REFRESH_HTM 233
#define IDR_HEADER_HTM 234
#define IDR_IMAGE_HTM 235
#define IDR_INDEX_HTM 236
#define IDR_BLANK_GIF 238
#define IDR_FILE_GIF 239
#define IDR_FOLDER_GIF 240
#define IDR_HTTPSVR_GIF 241
#define IDR_PREV_GIF 242
#define IDR_KIVCGI_EXE 243
#define IDR_KIVCGI2_EXE 270
