// At module load each window applies the stored theme. The writer's own
// themes are read first, so a stored `user:` id shows that theme at once
// instead of flashing the default and overwriting the stored id.
import { applyThemeById } from './apply';
import { applyLocalFonts } from './localFonts';
import { loadCustomThemes, readStoredThemeId } from './storage';

applyLocalFonts();
applyThemeById(readStoredThemeId(), loadCustomThemes());
