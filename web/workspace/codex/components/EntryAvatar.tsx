import { isCodexImageValue, type LocalCodexEntry } from '../../../data/functions';
import { DEFAULT_EMOJI } from '../model/avatarEmojis';

/** The entry's picture when it has a real one, else its emoji. */
export function EntryAvatar({ entry, className = '' }: { entry: Pick<LocalCodexEntry, 'image' | 'emoji'>; className?: string }) {
  if (isCodexImageValue(entry.image)) return <img className={`codex-avatar codex-avatar--image ${className}`} src={entry.image} alt="" draggable={false} />;
  return (
    <span className={`codex-avatar codex-avatar--emoji ${className}`} aria-hidden="true">
      {entry.emoji || DEFAULT_EMOJI}
    </span>
  );
}
