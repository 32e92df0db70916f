// The avatar popover: an emoji from the five groups, or a picture of the
// entry's own, kept as a thumbnail.
import { useEffect, useRef, useState } from 'react';
import { isCodexImageValue, type CodexEntryFields, type LocalCodexEntry } from '../../../data/functions';
import { useI18n } from '../../../i18n';
import { readBlobAsDataUrl } from '../../../platform/dataUrl';
import { AVATAR_EMOJI_GROUPS } from '../model/avatarEmojis';
import { AVATAR_IMAGE_TYPES, avatarFileProblem, removeCodexImage, saveCodexImage } from '../data/imageStore';

const PROBLEM_KEYS = { type: 'codex.avatarImageTypeError', size: 'codex.avatarImageSizeError', unreadable: 'codex.avatarImageReadError' } as const;

export function AvatarPicker({ entry, onPick, onClose }: { entry: LocalCodexEntry; onPick: (fields: CodexEntryFields) => void; onClose: () => void }) {
  const { t } = useI18n();
  const hasImage = isCodexImageValue(entry.image);
  const [tab, setTab] = useState<'emoji' | 'image'>(hasImage ? 'image' : 'emoji');
  const [problem, setProblem] = useState<keyof typeof PROBLEM_KEYS | null>(null);
  const [busy, setBusy] = useState(false);
  const root = useRef<HTMLDivElement>(null);
  const fileInput = useRef<HTMLInputElement>(null);
  const closeRef = useRef(onClose);
  closeRef.current = onClose;

  useEffect(() => {
    const onPointer = (event: MouseEvent) => {
      if (root.current && !root.current.contains(event.target as Node)) closeRef.current();
    };
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') {
        event.stopPropagation();
        closeRef.current();
      }
    };
    document.addEventListener('mousedown', onPointer);
    document.addEventListener('keydown', onKey, true);
    return () => {
      document.removeEventListener('mousedown', onPointer);
      document.removeEventListener('keydown', onKey, true);
    };
  }, []);

  const pickEmoji = (emoji: string) => {
    void removeCodexImage(entry.id);
    onPick({ emoji, image: undefined });
    onClose();
  };

  const chooseFile = async (file: File | undefined) => {
    if (!file) return;
    const found = avatarFileProblem(file);
    if (found) {
      setProblem(found);
      return;
    }
    setBusy(true);
    try {
      const thumbnail = await saveCodexImage(entry.id, await readBlobAsDataUrl(file));
      if (!thumbnail) {
        setProblem('unreadable');
        return;
      }
      onPick({ image: thumbnail });
      onClose();
    } catch {
      setProblem('unreadable');
    } finally {
      setBusy(false);
    }
  };

  return (
    <div ref={root} className="codex-avatar-picker" role="dialog" aria-label={t('codex.emojiLabel')}>
      <div className="codex-avatar-picker__tabs" role="tablist">
        {(['emoji', 'image'] as const).map((id) => (
          <button key={id} type="button" role="tab" aria-selected={tab === id} className={tab === id ? 'is-active' : ''} onClick={() => setTab(id)}>
            {t(id === 'emoji' ? 'codex.avatarEmojiTab' : 'codex.avatarImageTab')}
          </button>
        ))}
      </div>
      {tab === 'emoji' ? (
        <div className="codex-avatar-picker__emojis">
          {AVATAR_EMOJI_GROUPS.map((group) => (
            <div key={group.id} className="codex-avatar-picker__group">
              {group.emojis.map((emoji) => (
                <button
                  key={emoji}
                  type="button"
                  className={`codex-emoji-btn${!hasImage && entry.emoji === emoji ? ' is-current' : ''}`}
                  aria-pressed={!hasImage && entry.emoji === emoji}
                  onClick={() => pickEmoji(emoji)}
                >
                  {emoji}
                </button>
              ))}
            </div>
          ))}
        </div>
      ) : (
        <div className="codex-avatar-picker__image">
          {hasImage && <img className="codex-avatar-picker__preview" src={entry.image} alt="" />}
          <input
            ref={fileInput}
            type="file"
            accept={AVATAR_IMAGE_TYPES.join(',')}
            hidden
            onChange={(event) => {
              void chooseFile(event.target.files?.[0]);
              event.target.value = '';
            }}
          />
          <button type="button" className="qs-btn qs-btn--secondary qs-btn--sm" disabled={busy} onClick={() => fileInput.current?.click()}>
            {t(hasImage ? 'codex.avatarReplaceImage' : 'codex.avatarUploadImage')}
          </button>
          {hasImage && (
            <button
              type="button"
              className="qs-btn qs-btn--ghost qs-btn--sm"
              onClick={() => {
                void removeCodexImage(entry.id);
                onPick({ image: undefined });
                onClose();
              }}
            >
              {t('codex.avatarRemoveImage')}
            </button>
          )}
        </div>
      )}
      {problem && (
        <p className="codex-avatar-picker__error" role="alert">
          {t(PROBLEM_KEYS[problem])}
        </p>
      )}
    </div>
  );
}
