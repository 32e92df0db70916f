import type { Editor } from '@tiptap/core';
import { BubbleMenu } from '@tiptap/react/menus';
import { useState, type MouseEvent as ReactMouseEvent, type ReactNode } from 'react';
import { useI18n } from '../../../i18n';
import { clearFormatting } from './clearFormatting';
import { useFormattingState } from './formattingState';
import { BUBBLE_COLORS } from './presets';
import { ToolIcon } from './ToolIcon';

export interface SceneBubbleMenuProps {
  editor: Editor | null;
  /** The app setting `bubbleMenuEnabled`; false hides the menu. */
  enabled?: boolean;
  /** The app setting `bubbleMenuSize`: the buttons' font size in px. */
  size?: number;
  canEdit: boolean;
  canComment: boolean;
  onAddToCodex?: () => void;
  onAddComment?: () => void;
}

interface MenuButtonProps {
  label: string;
  active?: boolean;
  size: number;
  onPress: () => void;
  children: ReactNode;
}

// Buttons act on mouse-down and cancel it, so the editor keeps its selection and focus.
function MenuButton({ label, active, size, onPress, children }: MenuButtonProps) {
  const press = (event: ReactMouseEvent) => {
    event.preventDefault();
    onPress();
  };
  return (
    <button
      type="button"
      className={`bubble-btn${active ? ' is-active' : ''}`}
      aria-label={label}
      aria-pressed={active}
      title={label}
      style={{ fontSize: size, width: size * 2, height: size * 2 }}
      onMouseDown={press}
    >
      {children}
    </button>
  );
}

export function SceneBubbleMenu({ editor, enabled = true, size = 13, canEdit, canComment, onAddToCodex, onAddComment }: SceneBubbleMenuProps) {
  const { t } = useI18n();
  const [colorsOpen, setColorsOpen] = useState(false);
  const [moreOpen, setMoreOpen] = useState(false);
  const state = useFormattingState(editor);
  if (!editor || enabled === false || !canEdit) return null;

  const chain = () => editor.chain().focus();
  // The drawings follow the buttons' font size, a touch larger so thin strokes stay legible.
  const glyph = Math.round(size * 1.2);
  const closeRows = () => {
    setColorsOpen(false);
    setMoreOpen(false);
  };

  return (
    <BubbleMenu
      editor={editor}
      className="qs-bubble-menu"
      shouldShow={({ editor: e, state: s }) => !s.selection.empty && !e.isActive('codeBlock') && e.isEditable}
      onMouseLeave={closeRows}
    >
      <div className="bubble-row">
        <MenuButton label={t('editor.boldTooltip')} size={size} active={state?.bold} onPress={() => chain().toggleBold().run()}>
          <ToolIcon name="bold" size={glyph} />
        </MenuButton>
        <MenuButton label={t('editor.italicTooltip')} size={size} active={state?.italic} onPress={() => chain().toggleItalic().run()}>
          <ToolIcon name="italic" size={glyph} />
        </MenuButton>
        <MenuButton label={t('editor.underlineTooltip')} size={size} active={state?.underline} onPress={() => chain().toggleUnderline().run()}>
          <ToolIcon name="underline" size={glyph} />
        </MenuButton>
        <MenuButton label={t('editor.strikeTooltip')} size={size} active={state?.strike} onPress={() => chain().toggleStrike().run()}>
          <ToolIcon name="strikethrough" size={glyph} />
        </MenuButton>
        <MenuButton label={t('editor.bubbleTextColor')} size={size} active={colorsOpen} onPress={() => setColorsOpen((open) => !open)}>
          <ToolIcon name="palette" size={glyph} />
        </MenuButton>
        {onAddToCodex && (
          <MenuButton label={t('editor.addToCodex')} size={size} onPress={onAddToCodex}>
            <ToolIcon name="codex" size={glyph} />
          </MenuButton>
        )}
        {canComment && onAddComment && (
          <MenuButton label={t('editor.addComment')} size={size} onPress={onAddComment}>
            <ToolIcon name="comment" size={glyph} />
          </MenuButton>
        )}
        <MenuButton label={t('editor.bubbleMore')} size={size} active={moreOpen} onPress={() => setMoreOpen((open) => !open)}>
          <ToolIcon name="more" size={glyph} />
        </MenuButton>
      </div>
      {colorsOpen && (
        <div className="bubble-row bubble-colors">
          {BUBBLE_COLORS.map((preset) => (
            <MenuButton
              key={preset.label}
              label={preset.label}
              size={size}
              active={(state?.inlineColor ?? null) === preset.value}
              onPress={() => (preset.value ? chain().setColor(preset.value).run() : chain().unsetColor().run())}
            >
              {preset.value ? <span className="bubble-swatch" style={{ background: preset.value }} /> : <span className="bubble-swatch is-default" />}
            </MenuButton>
          ))}
        </div>
      )}
      {moreOpen && (
        <div className="bubble-row bubble-more">
          <MenuButton label={t('editor.h1Tooltip')} size={size} active={state?.heading1} onPress={() => chain().toggleHeading({ level: 1 }).run()}>
            <ToolIcon name="heading1" size={glyph} />
          </MenuButton>
          <MenuButton label={t('editor.h2Tooltip')} size={size} active={state?.heading2} onPress={() => chain().toggleHeading({ level: 2 }).run()}>
            <ToolIcon name="heading2" size={glyph} />
          </MenuButton>
          <MenuButton label={t('editor.blockquoteTooltip')} size={size} active={state?.blockquote} onPress={() => chain().toggleBlockquote().run()}>
            <ToolIcon name="quote" size={glyph} />
          </MenuButton>
          <MenuButton label={t('editor.bubbleClearStyles')} size={size} onPress={() => clearFormatting(editor)}>
            <ToolIcon name="clearFormatting" size={glyph} />
          </MenuButton>
        </div>
      )}
    </BubbleMenu>
  );
}
