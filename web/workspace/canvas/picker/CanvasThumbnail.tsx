import { memo, useEffect, useState } from 'react';
import { dbGetCanvas } from '../../../data/functions';
import { thumbnailDrawing, type ThumbnailDrawing } from '../model/thumbnail';

const EMPTY: ThumbnailDrawing = { dots: [], lines: [] };

/** Reads its canvas once per card. */
export const CanvasThumbnail = memo(function CanvasThumbnail({ projectId, canvasId }: { projectId: string; canvasId: string }) {
  const [drawing, setDrawing] = useState<ThumbnailDrawing>(EMPTY);
  useEffect(() => {
    let live = true;
    void dbGetCanvas(projectId, canvasId).then(({ nodes, edges }) => live && setDrawing(thumbnailDrawing(nodes, edges)));
    return () => {
      live = false;
    };
  }, [projectId, canvasId]);
  return (
    <svg className="canvas-thumbnail" viewBox="0 0 264 156" preserveAspectRatio="xMidYMid meet" aria-hidden="true">
      {drawing.lines.map((line) => (
        <line key={line.id} x1={line.x1} y1={line.y1} x2={line.x2} y2={line.y2} stroke="var(--qs-canvas-picker-stroke)" strokeWidth={1.5} />
      ))}
      {drawing.dots.map((dot) => (
        <circle key={dot.id} cx={dot.x} cy={dot.y} r={4} fill="var(--qs-canvas-picker-fill)" />
      ))}
    </svg>
  );
});
