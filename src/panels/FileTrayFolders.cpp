#include "panels/FileTrayFolders.h"

namespace quayline {

// The file tray writes neither folder yet, so there is nothing to clear.
void removeTemporaryDropsFolder(platform::Platform&) {}

void removeShelfFolderUnlessPersisted(platform::Platform&) {}

} // namespace quayline
