// The Write tab's format bar, over the keyboard while one is open.
import type { Editor } from '@tiptap/core';
import { useI18n } from '../../../i18n';
import { Icon } from '../../../ui/kit';
import { clearFormatting } from '../../editor/core/clearFormatting';
import type { BarPlacement } from '../model/formatBarPlacement';

interface Tool {
  icon: string;
  labelKey: string;
  active: (e: Editor) => boolean;
  run: (e: Editor) => void;
}

const chain = (e: Editor) => e.chain().focus();

const FIRST_ROW: readonly Tool[] = [
  { icon: 'bold', labelKey: 'mobile.fmtBold', active: (e) => e.isActive('bold'), run: (e) => chain(e).toggleBold().run() },
  { icon: 'italic', labelKey: 'mobile.fmtItalic', active: (e) => e.isActive('italic'), run: (e) => chain(e).toggleItalic().run() },
  { icon: 'underline', labelKey: 'mobile.fmtUnderline', active: (e) => e.isActive('underline'), run: (e) => chain(e).toggleUnderline().run() },
  { icon: 'strikethrough', labelKey: 'mobile.fmtStrike', active: (e) => e.isActive('strike'), run: (e) => chain(e).toggleStrike().run() },
  { icon: 'heading', labelKey: 'mobile.fmtHeading', active: (e) => e.isActive('heading', { level: 2 }), run: (e) => chain(e).toggleHeading({ level: 2 }).run() },
  { icon: 'quote', labelKey: 'mobile.fmtQuote', active: (e) => e.isActive('blockquote'), run: (e) => chain(e).toggleBlockquote().run() },
];

const align = (value: string, icon: string, labelKey: string): Tool => ({
  icon,
  labelKey,
  active: (e) => e.isActive({ textAlign: value }),
  run: (e) => chain(e).setTextAlign(value).run(),
});

const ALIGN_LEFT = align('left', 'alignL', 'mobile.fmtAlignLeft');
const ALIGN_CENTRE = align('center', 'alignC', 'mobile.fmtAlignCentre');
const NUMBERED_LIST: Tool = { icon: 'list', labelKey: 'mobile.fmtNumberedList', active: (e) => e.isActive('orderedList'), run: (e) => chain(e).toggleOrderedList().run() };

const SECOND_ROW: readonly Tool[] = [
  ALIGN_LEFT,
  ALIGN_CENTRE,
  align('right', 'alignR', 'mobile.fmtAlignRight'),
  align('justify', 'alignJ', 'mobile.fmtJustify'),
  { icon: 'list', labelKey: 'mobile.fmtBulletList', active: (e) => e.isActive('bulletList'), run: (e) => chain(e).toggleBulletList().run() },
  NUMBERED_LIST,
  {
    icon: 'palette',
    labelKey: 'mobile.fmtAccentColour',
    active: (e) => Boolean(e.getAttributes('textStyle').color),
    run: (e) => (e.getAttributes('textStyle').color ? chain(e).unsetColor().run() : chain(e).setColor('var(--qs-gold2)').run()),
  },
  { icon: 'close', labelKey: 'mobile.fmtClear', active: () => false, run: (e) => void clearFormatting(e) },
];

/** A phone on its side, too low for two rows: one row that scrolls sideways. */
const ONE_ROW: readonly Tool[] = [...FIRST_ROW, ALIGN_LEFT, ALIGN_CENTRE, NUMBERED_LIST];

function ToolButton({ tool, editor }: { tool: Tool; editor: Editor }) {
  const { t } = useI18n();
  const on = tool.active(editor);
  const label = t(tool.labelKey);
  return (
    <button type="button" className={`qs-press qs-mob-format-btn${on ? ' is-active' : ''}`} aria-label={label} aria-pressed={on} onMouseDown={(e) => e.preventDefault()} onClick={() => tool.run(editor)}>
      <Icon name={tool.icon} size={17} c={on ? 'var(--qs-gold2)' : 'var(--qs-text-alt)'} />
    </button>
  );
}

export interface FormatBarProps {
  editor: Editor;
  words: number;
  expanded: boolean;
  onExpandedChange: (expanded: boolean) => void;
  /** Set while a keyboard covers the page: the bar is fixed just above it. */
  placement: BarPlacement | null;
  /** Low landscape: the tools in one row that scrolls sideways, no second row. */
  oneRow: boolean;
  expandLabel: string;
  collapseLabel: string;
}

export function FormatBar({ editor, words, expanded, onExpandedChange, placement, oneRow, expandLabel, collapseLabel }: FormatBarProps) {
  const over = placement ? { position: 'fixed' as const, left: 0, right: 0, bottom: placement.bottom, zIndex: 500 } : undefined;
  return (
    <div className={`qs-mob-format-bar${placement ? ' is-over-keyboard' : ''}`} style={over} data-testid="mobile-format-bar">
      <div className="qs-mob-format-row">
        {(oneRow ? ONE_ROW : FIRST_ROW).map((tool) => <ToolButton key={tool.labelKey} tool={tool} editor={editor} />)}
        {oneRow ? null : (
          <button type="button" className="qs-press qs-mob-format-btn" aria-label={expanded ? collapseLabel : expandLabel} aria-expanded={expanded} onClick={() => onExpandedChange(!expanded)}>
            <Icon name={expanded ? 'chevU' : 'chevD'} size={17} c="var(--qs-text-alt)" />
          </button>
        )}
        <span className="qs-mob-ed-words">{`${words}w`}</span>
      </div>
      {expanded && !oneRow ? <div className="qs-mob-format-row">{SECOND_ROW.map((tool) => <ToolButton key={tool.labelKey} tool={tool} editor={editor} />)}</div> : null}
    </div>
  );
}
