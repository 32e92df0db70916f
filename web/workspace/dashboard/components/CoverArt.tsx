import type { CSSProperties, ReactNode } from 'react';
import { coverStyle, isImageCover } from '../model/covers';

interface CoverArtProps {
  cover: string | undefined;
  emoji?: string;
  /** Vertical position of an image in percent; omitted means centred. */
  position?: number;
  className?: string;
  style?: CSSProperties;
  children?: ReactNode;
}

/** A project's cover: our own forms only, anything else the default; the emoji only over a non-image cover. */
export function CoverArt({ cover, emoji, position, className, style, children }: CoverArtProps) {
  const image = isImageCover(cover);
  return (
    <div className={className} style={{ ...coverStyle(cover, position), ...style }} data-cover={image ? 'image' : 'css'}>
      {!image && emoji ? <span className="qs-cover-emoji" aria-hidden="true">{emoji}</span> : null}
      {children}
    </div>
  );
}
