// The selected node's delete button, or the selected edge's note, line and arrow.
import { useI18n } from '../../../i18n';
import { Button } from '../../../ui/kit';
import { EDGE_COLOURS, EDGE_LINE_STYLES, type EdgeLineStyle } from '../model/styles';

export interface SelectedEdgeView {
  label: string;
  lineStyle: EdgeLineStyle;
  colour: string | undefined;
  arrow: boolean;
}

export interface SelectionPanelProps {
  edge: SelectedEdgeView | null;
  hasNode: boolean;
  deleteNode(): void;
  setNote(note: string): void;
  setLineStyle(style: EdgeLineStyle): void;
  setColour(colour: string): void;
  toggleArrow(): void;
  removeEdge(): void;
}

export function SelectionPanel({ edge, hasNode, deleteNode, setNote, setLineStyle, setColour, toggleArrow, removeEdge }: SelectionPanelProps) {
  const { t } = useI18n();
  if (!edge) {
    if (!hasNode) return null;
    return (
      <div className="canvas-selection-panel">
        <Button size="sm" variant="danger" onClick={deleteNode}>
          {t('canvas.nodeDelete')}
        </Button>
      </div>
    );
  }
  return (
    <div className="canvas-selection-panel canvas-selection-panel--edge">
      <span className="canvas-selection-panel__hint">{t('canvas.edgeSelectedHint')}</span>
      <input className="canvas-selection-panel__note" value={edge.label} placeholder={t('canvas.edgeNotePlaceholder')} onChange={(event) => setNote(event.target.value)} />
      <span className="canvas-selection-panel__label">{t('canvas.lineStyle')}</span>
      {EDGE_LINE_STYLES.map((style) => (
        <button key={style} type="button" className={`canvas-line-style${edge.lineStyle === style ? ' is-active' : ''}`} aria-pressed={edge.lineStyle === style} onClick={() => setLineStyle(style)}>
          {t(`canvas.line_${style}`)}
        </button>
      ))}
      <span className="canvas-selection-panel__label">{t('canvas.lineColor')}</span>
      {EDGE_COLOURS.map(({ key, value }) => (
        <button
          key={key}
          type="button"
          className={`canvas-edge-swatch${(edge.colour ?? EDGE_COLOURS[0].value) === value ? ' is-selected' : ''}`}
          style={{ background: value }}
          aria-label={t(`canvas.${key}`)}
          title={t(`canvas.${key}`)}
          onClick={() => setColour(value)}
        />
      ))}
      <button type="button" className={`canvas-arrow-toggle${edge.arrow ? ' is-active' : ''}`} title={t('canvas.edgeArrowToggle')} aria-label={t('canvas.edgeArrowToggle')} aria-pressed={edge.arrow} onClick={toggleArrow}>
        →
      </button>
      <Button size="sm" variant="danger" onClick={removeEdge}>
        {t('canvas.edgeDelete')}
      </Button>
    </div>
  );
}
