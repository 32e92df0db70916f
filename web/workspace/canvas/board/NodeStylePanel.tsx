// Shape, border style and border colour of the selected node.
import { useI18n } from '../../../i18n';
import { BORDER_STYLES, NODE_PALETTE, NODE_SHAPES, SHAPE_STYLES, type BorderStyle, type NodeShape } from '../model/styles';

export interface NodeStyle {
  shape?: NodeShape;
  borderStyle?: BorderStyle;
  borderColor?: string;
}

export interface NodeStylePanelProps {
  current: NodeStyle;
  selectedCount: number;
  apply(style: NodeStyle): void;
  applyToSelected(): void;
}

const SHAPE_ICON_STYLE = { width: 18, height: 14, background: 'currentColor', display: 'block' } as const;

export function NodeStylePanel({ current, selectedCount, apply, applyToSelected }: NodeStylePanelProps) {
  const { t } = useI18n();
  return (
    <div className="canvas-style-panel" role="group" aria-label={t('canvas.stylePanel')}>
      <div className="canvas-style-panel__row">
        {NODE_SHAPES.map((shape) => (
          <button
            key={shape}
            type="button"
            className={`canvas-style-panel__shape${(current.shape ?? 'rectangle') === shape ? ' is-active' : ''}`}
            aria-label={t(`canvas.shape_${shape}`)}
            title={t(`canvas.shape_${shape}`)}
            aria-pressed={(current.shape ?? 'rectangle') === shape}
            onClick={() => apply({ shape })}
          >
            <span aria-hidden="true" style={{ ...SHAPE_ICON_STYLE, ...SHAPE_STYLES[shape], ...(shape === 'parallelogram' ? { transform: 'skewX(-15deg)', clipPath: 'none' } : {}) }} />
          </button>
        ))}
      </div>
      <div className="canvas-style-panel__label">{t('canvas.borderStyle')}</div>
      <div className="canvas-style-panel__row">
        {BORDER_STYLES.map((style) => (
          <button
            key={style}
            type="button"
            className={`canvas-style-panel__border${(current.borderStyle ?? 'solid') === style ? ' is-active' : ''}`}
            aria-pressed={(current.borderStyle ?? 'solid') === style}
            onClick={() => apply({ borderStyle: style })}
          >
            {t(`canvas.line_${style}`)}
          </button>
        ))}
      </div>
      <div className="canvas-style-panel__row canvas-palette">
        {NODE_PALETTE.map((colour) => (
          <button
            key={colour}
            type="button"
            className={`canvas-swatch${current.borderColor === colour ? ' is-selected' : ''}`}
            style={{ background: colour }}
            aria-label={colour}
            aria-pressed={current.borderColor === colour}
            onClick={() => apply({ borderColor: colour })}
          />
        ))}
        <input
          type="color"
          className="canvas-swatch canvas-swatch--input"
          title={t('canvas.customColor')}
          aria-label={t('canvas.customColor')}
          value={current.borderColor && current.borderColor.startsWith('#') && current.borderColor.length === 7 ? current.borderColor : NODE_PALETTE[0]}
          onChange={(event) => apply({ borderColor: event.target.value })}
        />
      </div>
      <button type="button" className="canvas-style-panel__apply" onClick={applyToSelected}>
        {t('canvas.applyToSelected')}
        {selectedCount > 1 ? ` (${selectedCount})` : ''}
      </button>
    </div>
  );
}
