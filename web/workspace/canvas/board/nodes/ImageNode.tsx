import { NodeResizer, type NodeProps } from '@xyflow/react';
import { memo } from 'react';
import type { BoardNode } from '../../model/flow';
import { isSafeImageUrl } from '../../model/sanitize';
import { useBoardActions } from '../boardContext';
import { NodeHandles } from './NodeHandles';
import { MIN_CARD_HEIGHT, MIN_CARD_WIDTH } from './CanvasNodeCard';

export const ImageNode = memo(function ImageNode({ id, data, selected }: NodeProps<BoardNode>) {
  const actions = useBoardActions();
  return (
    <div className={`image-node${selected ? ' is-selected' : ''}`} data-node-id={id}>
      <NodeResizer
        isVisible={selected}
        minWidth={MIN_CARD_WIDTH}
        minHeight={MIN_CARD_HEIGHT}
        onResizeEnd={(_event, params) => actions.resized(id, { width: params.width, height: params.height })}
      />
      <NodeHandles />
      {isSafeImageUrl(data.imageUrl) && <img src={data.imageUrl} alt={data.label} draggable={false} />}
      {data.label && <span className="image-node__label">{data.label}</span>}
    </div>
  );
});
