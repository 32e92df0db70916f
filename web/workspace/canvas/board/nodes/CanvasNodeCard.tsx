// The card of a character, idea, scene, question or custom node.
import { NodeResizer, type NodeProps } from '@xyflow/react';
import { memo, useContext, useEffect, useRef, useState, type CSSProperties, type KeyboardEvent } from 'react';
import { useI18n } from '../../../../i18n';
import type { BoardNode } from '../../model/flow';
import { canvasNodeMeta, isCanvasNodeType } from '../../model/nodeMeta';
import { CLIPPED_SHAPES, SHAPE_STYLES, type NodeShape } from '../../model/styles';
import { BoardListsContext, BrainstormBusyContext, EditingNodeContext, useBoardActions } from '../boardContext';
import { NodeHandles } from './NodeHandles';

export const MIN_CARD_WIDTH = 160;
export const MIN_CARD_HEIGHT = 80;

function shapeStyles(shape: NodeShape | undefined, borderStyle: unknown, borderColor: unknown): { card: CSSProperties; inner: CSSProperties | null } {
  const own: CSSProperties = {};
  if (typeof borderColor === 'string') own.borderColor = borderColor;
  if (borderStyle === 'dashed') own.borderStyle = 'dashed';
  const chosen = shape ?? 'rectangle';
  const look = SHAPE_STYLES[chosen];
  if (CLIPPED_SHAPES.has(chosen)) return { card: own, inner: { ...look } };
  return { card: { ...own, ...(chosen === 'rounded' ? { borderRadius: look.borderRadius } : {}) }, inner: null };
}

/**
 * The card's link to a character or scene. Until it is used it is a button
 * with the linked name: a board of hundreds of scene cards would otherwise
 * hold a full list of the project's scenes in every card.
 */
function LinkMenu({ label, value, none, options, onChange }: { label: string; value: string; none: string; options: { value: string; label: string }[]; onChange(value: string): void }) {
  const [open, setOpen] = useState(false);
  const current = options.find((option) => option.value === value)?.label ?? none;
  if (!open) {
    return (
      <button type="button" className="canvas-node__link nodrag" aria-label={label} aria-haspopup="listbox" onClick={() => setOpen(true)}>
        {current} ▾
      </button>
    );
  }
  return (
    <select
      className="canvas-node__link nodrag"
      aria-label={label}
      value={value}
      autoFocus
      onBlur={() => setOpen(false)}
      onKeyDown={(event) => event.key === 'Escape' && setOpen(false)}
      onChange={(event) => {
        setOpen(false);
        onChange(event.target.value);
      }}
    >
      <option value="">{none}</option>
      {options.map((option) => (
        <option key={option.value} value={option.value}>
          {option.label}
        </option>
      ))}
    </select>
  );
}

export const CanvasNodeCard = memo(function CanvasNodeCard({ id, type, data, selected, width }: NodeProps<BoardNode>) {
  const { t } = useI18n();
  const lists = useContext(BoardListsContext);
  const busy = useContext(BrainstormBusyContext);
  const actions = useBoardActions();
  const editing = useContext(EditingNodeContext) === id;
  const labelAtStart = useRef(data.label);
  const inputRef = useRef<HTMLInputElement | null>(null);
  useEffect(() => {
    if (!editing) return;
    labelAtStart.current = data.label;
    inputRef.current?.focus();
    inputRef.current?.select();
    // Only the moment editing starts: the label changes with every key.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [editing]);

  const meta = isCanvasNodeType(type) ? canvasNodeMeta[type] : canvasNodeMeta.idea;
  const typeLabel = meta.labelKey ? t(meta.labelKey) : meta.fallbackLabel;
  const { card, inner } = shapeStyles(data.shape as NodeShape | undefined, data.borderStyle, data.borderColor);
  if (type === 'custom' && typeof data.color === 'string') Object.assign(card, { borderLeft: `4px solid ${data.color}` });
  const group = typeof data.group === 'string' && data.group ? data.group.replace(/_/g, ' ') : null;
  const fields = Array.isArray(data.customFields) ? (data.customFields as { key: string; value: string }[]) : [];

  const endEditing = () => {
    actions.setEditing(null);
    actions.commitNode(id);
  };
  const onTitleKey = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Enter') {
      event.preventDefault();
      endEditing();
    } else if (event.key === 'Escape') {
      event.preventDefault();
      actions.updateNodeData(id, { label: labelAtStart.current });
      endEditing();
    }
  };

  const body = (
    <>
      <div className="canvas-node__top">
        <span className="canvas-node__icon" aria-hidden="true">
          {meta.icon}
        </span>
        <span className="canvas-node__type">{typeLabel}</span>
        {group && <span className="canvas-node__group">{group}</span>}
      </div>
      {editing ? (
        <input
          ref={inputRef}
          className="canvas-node__title-input nodrag"
          value={data.label}
          aria-label={typeLabel}
          onChange={(event) => actions.updateNodeData(id, { label: event.target.value })}
          onKeyDown={onTitleKey}
          onBlur={endEditing}
        />
      ) : (
        <h3 className="canvas-node__title" onDoubleClick={(event) => (event.stopPropagation(), actions.setEditing(id))}>
          {data.label}
        </h3>
      )}
      {data.description && <p className="canvas-node__desc">{data.description}</p>}
      {typeof data.comment === 'string' && data.comment && (
        <p className="canvas-node__comment" title={t('canvas.aiSuggestion')}>
          {data.comment}
        </p>
      )}
      {type === 'character' && (
        <LinkMenu
          label={t('canvas.nodeCharacter')}
          value={data.codexId ?? ''}
          none={t('canvas.noLink')}
          options={lists.characters.map((c) => ({ value: c.id, label: c.name }))}
          onChange={(value) => {
            const character = lists.characters.find((c) => c.id === value);
            actions.updateNodeData(id, character ? { codexId: character.id, label: character.name, description: character.description } : { codexId: undefined });
            actions.commitNode(id);
          }}
        />
      )}
      {type === 'scene' && (
        <LinkMenu
          label={t('canvas.nodeScene')}
          value={data.sceneId ?? ''}
          none={t('canvas.noScene')}
          options={lists.scenes.map((s) => ({ value: s.id, label: s.title }))}
          onChange={(value) => {
            const scene = lists.scenes.find((s) => s.id === value);
            actions.updateNodeData(id, scene ? { sceneId: scene.id, label: scene.title, description: scene.description } : { sceneId: undefined });
            actions.commitNode(id);
          }}
        />
      )}
      {type === 'custom' && fields.length > 0 && (
        <dl className="canvas-node__fields">
          {fields.map((field, index) => (
            <div key={index} className="canvas-node__field">
              <dt>{field.key}</dt>:<dd>{field.value}</dd>
            </div>
          ))}
        </dl>
      )}
      {actions.canSuggest && (
        <button type="button" className="canvas-node__suggest nodrag" disabled={busy} onClick={() => actions.suggestLinks(id)}>
          {t('canvas.suggestLinks')}
        </button>
      )}
    </>
  );

  return (
    <div
      className={`canvas-node ${type}${selected ? ' is-selected' : ''}${width ? ' is-sized' : ''}`}
      style={inner ? { ...card, padding: 0, border: 'none', background: 'none' } : card}
      data-node-id={id}
    >
      {selected && (
        <NodeResizer
          minWidth={MIN_CARD_WIDTH}
          minHeight={MIN_CARD_HEIGHT}
          onResizeEnd={(_event, params) => actions.resized(id, { width: params.width, height: params.height })}
        />
      )}
      <NodeHandles />
      {inner ? (
        <div className={`canvas-node--clipped canvas-node ${type}`} style={{ ...inner, ...card }}>
          {body}
        </div>
      ) : (
        body
      )}
    </div>
  );
});
