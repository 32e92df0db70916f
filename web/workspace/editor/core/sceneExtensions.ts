import { getSchema, type Extensions } from '@tiptap/core';
import type { Schema } from '@tiptap/pm/model';
import StarterKit from '@tiptap/starter-kit';
import type * as Y from 'yjs';
import { CodexMark } from '../extensions/codexMark';
import { CodexNameHighlight } from '../extensions/codexNameHighlight';
import { CommentMark } from '../extensions/commentMark';
import { CrdtCollaboration } from '../extensions/crdtCollaboration';
import { OffscreenBlocks } from '../extensions/offscreenBlocks';
import { ParagraphHighlightExtension } from '../extensions/paragraphHighlight';
import { ParagraphId } from '../extensions/paragraphId';
import { PasteGuard } from '../extensions/pasteGuard';
import { TextAlign } from '../extensions/textAlign';
import { Color, FontFamily, FontSize, TextStyle } from '../extensions/textStyle';
import { safeLinkHref } from './safeLink';

function starterKit(withHistory: boolean) {
  return StarterKit.configure({
    heading: { levels: [1, 2, 3] },
    undoRedo: withHistory ? {} : false,
    link: {
      // Links come only from pasted content; they never open inside the web
      // view and only http, https and mailto are accepted at all.
      openOnClick: false,
      autolink: false,
      linkOnPaste: false,
      protocols: [],
      defaultProtocol: 'https',
      isAllowedUri: (url: string) => safeLinkHref(url) !== null,
      HTMLAttributes: { rel: 'noopener noreferrer nofollow', target: null },
    },
  });
}

/** The scene schema without any view behaviour: used to write stored text into CRDT documents. */
export function sceneSchemaExtensions(): Extensions {
  return [
    starterKit(false),
    TextStyle,
    Color,
    FontFamily,
    ParagraphId,
    FontSize,
    CodexMark,
    CommentMark,
    ParagraphHighlightExtension,
    TextAlign,
  ];
}

let cachedSchema: Schema | null = null;

export function sceneSchema(): Schema {
  return (cachedSchema ??= getSchema(sceneSchemaExtensions()));
}

export interface LiveEditorExtensionOptions {
  /** The scene's CRDT fragment; null for the plain record path. */
  fragment: Y.XmlFragment | null;
  onFirstRender?: () => void;
  openLink?: (href: string) => void;
}

/** Everything the writing editor runs with; the schema is the same as `sceneSchemaExtensions`. */
export function liveEditorExtensions(options: LiveEditorExtensionOptions): Extensions {
  const bound = options.fragment !== null;
  const extensions: Extensions = [
    starterKit(!bound),
    TextStyle,
    Color,
    FontFamily,
    FontSize,
    CodexMark,
    CodexNameHighlight,
    CommentMark,
    ParagraphId,
    ParagraphHighlightExtension,
    TextAlign,
    PasteGuard.configure({ openLink: options.openLink ?? null }),
    OffscreenBlocks,
  ];
  if (bound) {
    extensions.push(
      CrdtCollaboration.configure({ fragment: options.fragment, onFirstRender: options.onFirstRender ?? null }),
    );
  }
  return extensions;
}
