#include "exif/EXIFINFO.h"

namespace framara {

EXIFINFO::EXIFINFO(const std::string& fileName) { (void)fileName; }

}  // namespace framara
