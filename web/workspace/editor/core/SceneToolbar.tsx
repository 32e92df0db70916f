import type { Editor } from '@tiptap/core';
import { useRef, useState, type ChangeEvent, type MouseEvent as ReactMouseEvent, type ReactNode } from 'react';
import { useI18n } from '../../../i18n';
import type { TextAlignment } from '../extensions/textAlign';
import { useFormattingState } from './formattingState';
import { importedTextToDocument, isImportableFileName, readTextFile } from './importText';
import {
  clampFontSize,
  CUSTOM_COLOR_START,
  DEFAULT_EDITOR_FONT_SIZE,
  steppedFontSize,
  TOOLBAR_COLORS,
  TOOLBAR_FONTS,
  typedFontSize,
  wordTargetProgress,
} from './presets';
import type { SceneDocument } from './sceneDocument';
import { ToolIcon, type ToolIconName } from './ToolIcon';
import { useLiveSceneWords } from './liveWords';
import { useNumberFormat } from '../../dashboard/hooks/useNumberFormat';

export interface SceneToolbarProps {
  editor: Editor | null;
  /** `canEditText`: every control that changes the manuscript is off without it. */
  canEdit: boolean;
  canComment: boolean;
  isPhone?: boolean;
  isNarrow?: boolean;
  focusMode: boolean;
  onToggleFocusMode: () => void;
  typewriterMode: boolean;
  onToggleTypewriterMode: () => void;
  onAddComment?: () => void;
  onAddTodo?: () => void;
  onAddMarginNote?: () => void;
  onAiReview?: () => void;
  /** What the AI review looks at, shown beside its button. */
  reviewFocus?: ReactNode;
  /** The scene font (stored with the scene); null is the theme's. */
  sceneFont: string | null;
  onSceneFontChange: (font: string | null) => void;
  sceneTextColor: string | null;
  onSceneTextColorChange: (color: string | null) => void;
  words: number;
  /** The scene whose live count the toolbar shows while it is open (see `liveWords`); none in codex mode. */
  liveSceneId?: string | null;
  wordTarget?: number | null;
  /** The page's save status label. */
  saveStatus?: ReactNode;
  /** The scene history button (snapshots). */
  historyButton?: ReactNode;
  /**
   * An imported file as a scene document. The page confirms and takes a
   * "Before import" version before it replaces the scene.
   */
  onImport?: (doc: SceneDocument, fileName: string) => void;
  onImportError?: (message: string) => void;
}

interface ToolButtonProps {
  label: string;
  active?: boolean;
  /** A button with a text beside its icon. */
  wide?: boolean;
  disabled?: boolean;
  onPress: () => void;
  children: ReactNode;
}

function ToolButton({ label, active, wide, disabled, onPress, children }: ToolButtonProps) {
  // Mouse-down is cancelled so the editor keeps its selection.
  const keepFocus = (event: ReactMouseEvent) => event.preventDefault();
  return (
    <button
      type="button"
      className={`toolbar-btn${active ? ' is-active' : ''}${wide ? ' is-wide' : ''}`}
      aria-label={label}
      aria-pressed={active}
      title={label}
      disabled={disabled}
      onMouseDown={keepFocus}
      onClick={onPress}
    >
      {children}
    </button>
  );
}

function rootEditorFontSize(): number {
  if (typeof document === 'undefined') return DEFAULT_EDITOR_FONT_SIZE;
  const value = parseFloat(getComputedStyle(document.documentElement).getPropertyValue('--editor-font-size'));
  return Number.isFinite(value) && value > 0 ? value : DEFAULT_EDITOR_FONT_SIZE;
}

const ALIGNMENTS: Array<{ value: TextAlignment; key: string; icon: ToolIconName }> = [
  { value: 'left', key: 'editor.alignLeftTooltip', icon: 'alignL' },
  { value: 'center', key: 'editor.alignCenterTooltip', icon: 'alignC' },
  { value: 'right', key: 'editor.alignRightTooltip', icon: 'alignR' },
  { value: 'justify', key: 'editor.alignJustifyTooltip', icon: 'alignJ' },
];

export function SceneToolbar(props: SceneToolbarProps) {
  const { editor, canEdit, canComment, isPhone = false, isNarrow = false } = props;
  const { t } = useI18n();
  const state = useFormattingState(editor);
  const [sizeText, setSizeText] = useState('');
  const [overflowOpen, setOverflowOpen] = useState(false);
  const [customColor, setCustomColor] = useState(CUSTOM_COLOR_START);
  const fileInput = useRef<HTMLInputElement>(null);
  const placeholderSize = rootEditorFontSize();
  const off = !editor || !canEdit;
  const chain = () => editor!.chain().focus();

  const applySize = (size: number | null) => {
    if (off) return;
    if (size === null) chain().unsetFontSize().run();
    else chain().setFontSize(`${size}px`).run();
  };

  const onSizeInput = (event: ChangeEvent<HTMLInputElement>) => {
    const text = event.target.value;
    setSizeText(text);
    if (!text.trim()) applySize(null);
    else {
      const size = typedFontSize(text);
      if (size !== null) applySize(size);
    }
  };

  const onSizeBlur = () => {
    if (!sizeText.trim()) return;
    const size = clampFontSize(sizeText);
    setSizeText(String(size));
    applySize(size);
  };

  const step = (direction: 1 | -1) => {
    const size = steppedFontSize(sizeText, placeholderSize, direction);
    setSizeText(String(size));
    applySize(size);
  };

  const chooseFont = (value: string | null) => {
    if (!editor) return;
    if (editor.state.selection.empty) props.onSceneFontChange(value);
    else if (canEdit) (value ? chain().setFontFamily(value) : chain().unsetFontFamily()).run();
  };

  const chooseColor = (value: string | null) => {
    if (off) return;
    if (value) chain().setColor(value).run();
    else {
      chain().unsetColor().run();
      props.onSceneTextColorChange(null);
    }
  };

  const onFile = async (event: ChangeEvent<HTMLInputElement>) => {
    const file = event.target.files?.[0];
    event.target.value = '';
    if (!file || !canEdit || !props.onImport || !isImportableFileName(file.name)) return;
    try {
      props.onImport(importedTextToDocument(await readTextFile(file)), file.name);
    } catch (error) {
      props.onImportError?.(error instanceof Error ? error.message : String(error));
    }
  };

  const shownColor = state?.inlineColor ?? props.sceneTextColor ?? null;

  const formattingControls = (
    <div className="toolbar-group toolbar-format">
      <select
        className="toolbar-font"
        aria-label={t('editor.inlineFontTooltip')}
        title={t('editor.sceneFontTooltip')}
        disabled={!editor}
        value={state?.inlineFontFamily ?? props.sceneFont ?? ''}
        onChange={(event) => chooseFont(event.target.value || null)}
      >
        {TOOLBAR_FONTS.map((font) => (
          <option key={font.label} value={font.value ?? ''}>
            {font.value ? font.label : t('editor.inlineFontDefault')}
          </option>
        ))}
      </select>
      <div className="toolbar-colors" role="group" aria-label={t('editor.inlineColorTooltip')}>
        {TOOLBAR_COLORS.map((color) => (
          <ToolButton key={color.label} label={color.label} active={shownColor === color.value} disabled={off} onPress={() => chooseColor(color.value)}>
            {color.value ? <span className="toolbar-swatch" style={{ background: color.value }} /> : <span className="toolbar-swatch is-default" />}
          </ToolButton>
        ))}
        <input
          type="color"
          className="toolbar-custom-color"
          aria-label={t('editor.toolbarCustomColor')}
          title={t('editor.toolbarCustomColor')}
          disabled={off}
          value={customColor}
          onChange={(event) => {
            setCustomColor(event.target.value);
            chooseColor(event.target.value);
          }}
        />
      </div>
      <div className="toolbar-size">
        <ToolButton label={t('editor.decreaseFontSizeTooltip')} disabled={off} onPress={() => step(-1)}>
          <ToolIcon name="minus" />
        </ToolButton>
        <input
          type="number"
          className="toolbar-size-input"
          min={8}
          max={72}
          step={1}
          aria-label={t('editor.inlineFontSizeTooltip')}
          placeholder={String(placeholderSize)}
          disabled={off}
          value={sizeText}
          onChange={onSizeInput}
          onBlur={onSizeBlur}
        />
        <ToolButton label={t('editor.increaseFontSizeTooltip')} disabled={off} onPress={() => step(1)}>
          <ToolIcon name="plus" />
        </ToolButton>
      </div>
      {(state?.inlineColor || state?.inlineFontSize) && (
        <ToolButton label={t('editor.clearInlineStyle')} disabled={off} onPress={() => chain().unsetColor().unsetFontSize().run()}>
          <ToolIcon name="clearFormatting" />
        </ToolButton>
      )}
    </div>
  );

  const alignmentControls = (
    <div className="toolbar-group toolbar-align">
      {ALIGNMENTS.map((align) => (
        <ToolButton key={align.value} label={t(align.key)} active={state?.align === align.value} disabled={off} onPress={() => chain().setTextAlign(align.value).run()}>
          <ToolIcon name={align.icon} />
        </ToolButton>
      ))}
    </div>
  );

  return (
    <div className="editor-toolbar" role="toolbar">
      <div className="toolbar-group">
        <ToolButton label={t('editor.boldTooltip')} active={state?.bold} disabled={off} onPress={() => chain().toggleBold().run()}>
          <ToolIcon name="bold" />
        </ToolButton>
        <ToolButton label={t('editor.italicTooltip')} active={state?.italic} disabled={off} onPress={() => chain().toggleItalic().run()}>
          <ToolIcon name="italic" />
        </ToolButton>
        <ToolButton label={t('editor.underlineTooltip')} active={state?.underline} disabled={off} onPress={() => chain().toggleUnderline().run()}>
          <ToolIcon name="underline" />
        </ToolButton>
        <ToolButton label={t('editor.strikeTooltip')} active={state?.strike} disabled={off} onPress={() => chain().toggleStrike().run()}>
          <ToolIcon name="strikethrough" />
        </ToolButton>
      </div>
      {!isNarrow && alignmentControls}
      {!isNarrow && (
        <div className="toolbar-group">
          <ToolButton label={t('editor.h1Tooltip')} active={state?.heading1} disabled={off} onPress={() => chain().toggleHeading({ level: 1 }).run()}>
            <ToolIcon name="heading1" />
          </ToolButton>
          <ToolButton label={t('editor.h2Tooltip')} active={state?.heading2} disabled={off} onPress={() => chain().toggleHeading({ level: 2 }).run()}>
            <ToolIcon name="heading2" />
          </ToolButton>
          <ToolButton label={t('editor.blockquoteTooltip')} active={state?.blockquote} disabled={off} onPress={() => chain().toggleBlockquote().run()}>
            <ToolIcon name="quote" />
          </ToolButton>
        </div>
      )}
      <div className="toolbar-group">
        <ToolButton label={t('editor.undoTooltip')} disabled={off || !state?.canUndo} onPress={() => chain().undo().run()}>
          <ToolIcon name="undo" />
        </ToolButton>
        <ToolButton label={t('editor.redoTooltip')} disabled={off || !state?.canRedo} onPress={() => chain().redo().run()}>
          <ToolIcon name="redo" />
        </ToolButton>
      </div>
      {!isPhone && (
        <div className="toolbar-group">
          <ToolButton label={t('editor.focusModeTooltip')} active={props.focusMode} onPress={props.onToggleFocusMode}>
            <ToolIcon name="focusMode" />
          </ToolButton>
          <ToolButton label={t('editor.typewriterModeTooltip')} active={props.typewriterMode} onPress={props.onToggleTypewriterMode}>
            <ToolIcon name="typewriter" />
          </ToolButton>
        </div>
      )}
      {canComment && (
        <div className="toolbar-group">
          {props.onAddComment && (
            <ToolButton label={t('editor.addComment')} disabled={!state?.hasSelection} onPress={props.onAddComment}>
              <ToolIcon name="comment" />
            </ToolButton>
          )}
          {props.onAddTodo && (
            <ToolButton label={t('editor.addTodo')} disabled={!state?.hasSelection} onPress={props.onAddTodo}>
              <ToolIcon name="todo" />
            </ToolButton>
          )}
          {props.onAddMarginNote && !isNarrow && (
            <ToolButton label={t('editor.addMarginNote')} onPress={props.onAddMarginNote}>
              <ToolIcon name="marginNote" />
            </ToolButton>
          )}
        </div>
      )}
      {(props.onAiReview || props.reviewFocus) && (
        <div className="toolbar-group">
          {props.reviewFocus}
          {props.onAiReview && (
            <ToolButton label={t('editor.aiReviewScene')} onPress={props.onAiReview}>
              <ToolIcon name="spark" />
            </ToolButton>
          )}
        </div>
      )}
      {isNarrow ? (
        <div className="toolbar-overflow">
          <ToolButton label={t('editor.bubbleMore')} active={overflowOpen} onPress={() => setOverflowOpen((open) => !open)}>
            <ToolIcon name="more" />
          </ToolButton>
          {overflowOpen && (
            <div className="toolbar-overflow-panel">
              {alignmentControls}
              {formattingControls}
            </div>
          )}
        </div>
      ) : (
        formattingControls
      )}
      {/* One block, so the counts, save state and import wrap together. */}
      <div className="toolbar-end">
        <WordFigures sceneId={props.liveSceneId ?? null} words={props.words} target={props.wordTarget ?? 0} />
        {props.saveStatus}
        {props.historyButton}
        {canEdit && props.onImport && (
          <>
            <ToolButton label={t('editor.importFileTooltip')} wide onPress={() => fileInput.current?.click()}>
              <ToolIcon name="importFile" size={15} />
              <span className="toolbar-btn-text">{t('editor.importFile')}</span>
            </ToolButton>
            <input ref={fileInput} type="file" accept=".txt,.md" hidden onChange={onFile} />
          </>
        )}
      </div>
    </div>
  );
}

/** The scene's words (following typing within a frame), its target and progress. */
function WordFigures({ sceneId, words: stored, target }: { sceneId: string | null; words: number; target: number }) {
  const words = useLiveSceneWords(sceneId, stored);
  const format = useNumberFormat();
  const progress = wordTargetProgress(words, target);
  return (
    <div className="toolbar-stats" aria-live="polite">
      <span className="toolbar-words">
        {format(words)}
        {target > 0 ? ` / ${format(target)}` : ''}
      </span>
      {target > 0 && (
        <span className={`toolbar-progress${progress >= 100 ? ' is-done' : ''}`} role="progressbar" aria-valuemin={0} aria-valuemax={100} aria-valuenow={Math.round(progress)}>
          <span style={{ width: `${progress}%` }} />
        </span>
      )}
    </div>
  );
}
